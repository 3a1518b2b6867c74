// The operating system of tests and the replay tool: nothing is shown, everything is logged, time runs
// only when the game sleeps, and input comes from a script.
#include <cstdio>
#include <utility>

#include "platform/headless/headless.h"
#include "platform/headless/headless_device.h"
#include "platform/headless/script_player.h"
#include "platform/os.h"
#include "platform/screen_geometry.h"

using headless::device;
using headless::scriptPlayer;

namespace headless {

// Everything returns to a fresh Device except the echo setting, which outlives resets. The clock
// starts at config.startTick, and the script player is emptied too, so loadScript must come after
// reset.
void reset(const Config& config) {
    Device& d = device();
    const bool echo = d.echo;
    d = Device();
    d.echo = echo;
    d.config = config;
    d.clock = config.startTick;
    scriptPlayer() = ScriptPlayer();
}

bool loadScript(const std::vector<std::string>& lines, std::string& error) { return scriptPlayer().load(lines, error); }
void setCommandHook(std::function<bool(const std::string&)> hook) { scriptPlayer().hook = std::move(hook); }
uint32_t failedShots() { return scriptPlayer().failedShots; }

}  // namespace headless

namespace os {

// Logs only when the configuration says another instance runs; exitCode is always 0 and the result
// is that same setting.
bool raiseRunningInstance(int& exitCode) {
    if (device().config.otherInstance) device().logLine("raise running instance");
    exitCode = 0;
    return device().config.otherInstance;
}

// The headless display is never lost.
void onDisplayLost(void (*)(void*), void*) {}

bool createWindow(const char*) {
    headless::Device& d = device();
    d.windowOpen = true;
    // Queued in order: create, activate with 1, then set focus; hideWindow and a script's focus
    // lost send the opposite pair.
    d.queue.post(kMsgCreate, 0, 0);
    d.queue.post(kMsgActivate, 1, 0);
    d.queue.post(kMsgSetFocus, 0, 0);
    return true;
}

void destroyWindow() {
    if (device().windowOpen) device().logLine("window destroyed");
    device().windowOpen = false;
}

void hideWindow() {
    device().logLine("window hidden");
    device().queue.post(kMsgActivate, 0, 0);
    device().queue.post(kMsgKillFocus, 0, 0);
}

bool peekMessage(Message& message) {
    headless::Device& d = device();
    // Script commands run only once the game has drained the queue, so each command's messages are
    // all handled before the next command runs.
    if (d.queue.empty()) scriptPlayer().advance(d);
    return d.queue.take(message);
}

void postQuit(int exitCode) { device().queue.post(kMsgQuit, static_cast<uint32_t>(exitCode), 0); }

bool takeDroppedFile(std::string& path) {
    if (!device().queue.takeDroppedFile(path)) return false;
    device().logLine("file dropped -> " + path);
    return true;
}

void idleWait() {
    // An inactive window draws nothing, but a script's frame count still passes in time.
    scriptPlayer().framePassed();
    // Idle time advances the clock by a fixed 20 ms per wait, unlike endDraw, which adds
    // config.drawCost.
    device().clock += 20;
}

bool openDisplayAccess() {
    headless::Device& d = device();
    if (d.config.failDisplay) return false;
    int32_t minOffset, maxOffset;
    d.layoutOffsets(minOffset, maxOffset);
    d.minOffset = minOffset;
    // One zeroed element per offset from lowest to highest, both ends included: offsets -76560 to
    // 239 give 76800 elements.
    d.frame.assign(static_cast<size_t>(maxOffset - minOffset) + 1, 0);
    d.displayOpen = true;
    return true;
}

bool openInput() { return true; }

DisplayProperties displayProperties() {
    const headless::Config& c = device().config;
    DisplayProperties p;
    p.width = kFrameWidth;
    p.height = kFrameHeight;
    p.xPitch = c.xPitch;
    p.yPitch = c.yPitch;
    p.bitsPerPixel = 16;
    p.formatFlags = c.formatFlags;
    return p;
}

uint16_t* beginDraw() {
    headless::Device& d = device();
    if (!d.displayOpen || d.config.nullFrameBuffer) return nullptr;
    // Shifted by -minOffset so that the game's own x * step + y * step offsets, negative ones
    // included, land inside the vector.
    return d.frame.data() - d.minOffset;
}

int endDraw() {
    headless::Device& d = device();
    // Only frames drawn into real memory are counted, but each call still passes a script frame
    // and spends drawCost on the clock.
    if (d.displayOpen && !d.config.nullFrameBuffer) ++d.presented;
    scriptPlayer().framePassed();
    d.clock += d.config.drawCost;
    return 1;
}

// The frame buffer is the game's own memory: a partial present has nothing more to do than a whole one.
int endDrawRects(const FrameRect*, uint32_t) { return endDraw(); }

void suspendDisplay() { device().logLine("display suspended"); }
void resumeDisplay() { device().logLine("display resumed"); }
void closeDisplayAccess() { device().displayOpen = false; }
void closeInput() {}

MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    const std::string answer = scriptPlayer().takeAnswer(scriptPlayer().answers, device());
    MessageBoxAnswer result = MessageBoxAnswer::Ok;
    // Boxes other than YesNo always answer Ok, whatever the script said. For YesNo only yes and
    // unshown map to themselves; anything else, including ok or none, is No.
    if (kind == MessageBoxKind::YesNo)
        result = answer == "yes"       ? MessageBoxAnswer::Yes
                 : answer == "unshown" ? MessageBoxAnswer::NotShown
                                       : MessageBoxAnswer::No;
    const char* name = result == MessageBoxAnswer::Yes        ? "yes"
                       : result == MessageBoxAnswer::No       ? "no"
                       : result == MessageBoxAnswer::NotShown ? "unshown"
                                                              : "ok";
    device().logLine(std::string("message \"") + text + "\" \"" + caption + "\" -> " + name);
    return result;
}

uint32_t tickCount() { return device().clock; }

void sleep(uint32_t milliseconds) {
    headless::Device& d = device();
    d.clock += milliseconds;
    // Sleeps are recorded only when keepRecords is set, but the clock advances either way.
    if (d.config.keepRecords) d.sleeps.push_back(milliseconds);
}

DeviceTraits deviceTraits() { return device().config.traits; }

void announce(const char* text) {
    if (device().config.logAnnouncements) device().logLine(std::string("announce ") + text);
}

bool shareDeal(const char* code) {
    device().logLine(std::string("deal shared ") + code);
    // Logs the code in every case and reports success exactly as the configured sharing trait
    // says.
    return device().config.traits.sharing;
}

void noteScreenState(int32_t screenState) {
    headless::Device& d = device();
    // Only changes are logged; lastState starts at -1, so the first state other than -1 is logged.
    if (screenState == d.lastState) return;
    d.lastState = screenState;
    device().logLine("state " + std::to_string(screenState));
}

bool chooseColour(uint32_t& colour) {
    // The starting colour is kept before the answer is taken, so a test can check it even when the
    // chooser is cancelled.
    device().chooserStart = colour;
    const std::string answer = scriptPlayer().takeAnswer(scriptPlayer().colours, device());
    unsigned r = 0, g = 0, b = 0;
    // An empty answer comes from colour cancel and none from a script with no answer left. Either
    // of these, or anything that is not three numbers, cancels and leaves colour unchanged.
    if (answer.empty() || answer == "none" || std::sscanf(answer.c_str(), "%u %u %u", &r, &g, &b) != 3) {
        device().logLine("colour chooser -> cancel");
        return false;
    }
    // Red goes in the low byte, then green, then blue: 10 20 30 gives 0x1E140A. Each part keeps
    // only its low 8 bits.
    colour = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
    device().logLine("colour chooser -> " + answer);
    return true;
}

// The player's own files are the ones the game reads and writes: nothing to keep apart.
void fileReplaced(const std::string&, const void*, size_t) {}
void pictureDropped(const std::string&) {}
std::string playerFileName(const std::string& path) { return path; }

FileChoice chooseImageFile(std::string& path, const std::string& startFolder) {
    if (!startFolder.empty()) device().logLine("file chooser opens in " + startFolder);
    const std::string answer = scriptPlayer().takeAnswer(scriptPlayer().files, device());
    // Checked before cancel: unavailable is an answer of its own, while an empty path (from file
    // cancel) or none cancels.
    if (answer == "unavailable") {
        device().logLine("file chooser -> unavailable");
        return FileChoice::Unavailable;
    }
    if (answer.empty() || answer == "none") {
        device().logLine("file chooser -> cancel");
        return FileChoice::Cancelled;
    }
    path = answer;
    device().logLine("file chooser -> " + answer);
    return FileChoice::Chosen;
}

bool playWave(const WaveFormat&, const uint8_t*, uint32_t, uint32_t volume, const char* name) {
    // Only the volume and the name are kept; the wave data is not read and playing always
    // succeeds.
    device().lastVolume = volume;
    device().logLine(std::string("sound ") + name);
    return true;
}

}  // namespace os
