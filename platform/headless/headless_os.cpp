// The operating system of tests and the replay tool: nothing is shown, everything is logged, time runs
// only when the game sleeps, and input comes from a script.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/headless/headless.h"
#include "platform/headless/heap_in_use.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/replay_script.h"
#include "platform/os.h"
#include "platform/screen_geometry.h"

namespace {

constexpr int32_t kWidth = kFrameWidth;
constexpr int32_t kHeight = kFrameHeight;

struct State {
    headless::Config config;
    uint32_t clock = 0;
    std::deque<os::Message> queue;
    std::vector<std::string> script;
    size_t nextLine = 0;
    uint32_t framesToRun = 0;
    bool scriptEnded = false;
    std::deque<std::string> answers;
    std::deque<std::string> colours;
    std::deque<std::string> files;
    std::deque<std::string> droppedFiles;
    std::vector<std::string> log;
    bool echo = false;
    std::function<bool(const std::string&)> hook;
    bool windowOpen = false;
    bool displayOpen = false;
    std::vector<uint16_t> frame;  // the frame memory, one span of the layout
    int32_t minOffset = 0;
    uint32_t presented = 0;
    int32_t lastState = -1;
    std::vector<uint32_t> sleeps;
    uint32_t lastVolume = 0;
    uint32_t chooserStart = 0;
    uint32_t failedShots = 0;
};

State& state() {
    static State s;
    return s;
}

void logLine(const std::string& line) {
    State& s = state();
    if (s.config.keepRecords) s.log.push_back(line);
    if (s.echo) std::printf("%s\n", line.c_str()), std::fflush(stdout);
}

int32_t stepOf(int32_t pitch) { return pitch / 2; }

void layoutOffsets(int32_t& minOffset, int32_t& maxOffset) {
    const headless::Config& c = state().config;
    minOffset = 0;
    maxOffset = 0;
    const int32_t e = stepOf(c.xPitch) * (kWidth - 1);
    (e < 0 ? minOffset : maxOffset) += e;
    const int32_t f = stepOf(c.yPitch) * (kHeight - 1);
    (f < 0 ? minOffset : maxOffset) += f;
}

void post(uint32_t code, uint32_t wParam, uint32_t lParam) { state().queue.push_back({code, wParam, lParam}); }

// Landscape (X, Y), as a person sees the window, is a frame pixel.
uint32_t framePoint(int32_t X, int32_t Y) {
    const uint32_t x = static_cast<uint16_t>(Y);
    const uint32_t y = static_cast<uint16_t>(frameRowOfPixel(X));
    return x | (y << 16);
}

bool isAnswerLine(const std::string& line) {
    headless::ScriptCommand command;
    std::string error;
    if (!headless::parseScriptLine(line, command, error)) return false;
    using Kind = headless::ScriptCommand::Kind;
    return command.kind == Kind::Answer || command.kind == Kind::Colour || command.kind == Kind::File;
}

void runLine(const std::string& line) {
    using Kind = headless::ScriptCommand::Kind;
    State& s = state();
    headless::ScriptCommand command;
    std::string error;
    if (!headless::parseScriptLine(line, command, error)) return;
    const int32_t* n = command.numbers;
    switch (command.kind) {
        case Kind::Blank: break;
        case Kind::Frames: s.framesToRun += static_cast<uint32_t>(n[0]); break;
        case Kind::Tap:
            post(os::kMsgStylusDown, 0, framePoint(n[0], n[1]));
            post(os::kMsgStylusUp, 0, framePoint(n[0], n[1]));
            break;
        case Kind::Down: post(os::kMsgStylusDown, 0, framePoint(n[0], n[1])); break;
        case Kind::Move: post(os::kMsgStylusMove, 0, framePoint(n[0], n[1])); break;
        case Kind::Up: post(os::kMsgStylusUp, 0, framePoint(n[0], n[1])); break;
        case Kind::Key: post(os::kMsgKeyDown, static_cast<uint32_t>(n[0]), command.flag ? os::kKeyRepeatBit | 1 : 1); break;
        case Kind::Answer: s.answers.push_back(command.text); break;
        case Kind::Colour: s.colours.push_back(command.text); break;
        case Kind::File: s.files.push_back(command.text == "cancel" ? std::string() : command.text); break;
        case Kind::Drop:
            s.droppedFiles.push_back(command.text);
            post(os::kMsgDropFile, 0, 0);
            break;
        case Kind::Shot: {
            const std::string path = s.config.shotFolder + "/" + command.text + ".png";
            if (!s.config.shotFolder.empty() && !headless::writeLandscapePng(path)) {
                ++s.failedShots;
                std::fprintf(stderr, "tavorinex-replay: cannot write the shot %s: %s\n", path.c_str(),
                             std::strerror(errno));
            }
            break;
        }
        case Kind::Focus:
            post(os::kMsgActivate, command.flag ? 1 : 0, 0);
            post(command.flag ? os::kMsgSetFocus : os::kMsgKillFocus, 0, 0);
            break;
        case Kind::Close: post(os::kMsgClose, 0, 0); break;
        case Kind::Board:
            if (s.hook) s.hook(line);
            break;
        case Kind::Memory: logLine("memory " + std::to_string(headless::heapInUse())); break;
    }
}

// Feeds the main loop: runs script lines until there are messages to hand over or frames to draw.
void advanceScript() {
    State& s = state();
    while (s.queue.empty() && s.framesToRun == 0 && s.nextLine < s.script.size()) runLine(s.script[s.nextLine++]);
    if (s.queue.empty() && s.framesToRun == 0 && s.nextLine >= s.script.size() && !s.scriptEnded) {
        // The script is over: the system closes the window.
        s.scriptEnded = true;
        post(os::kMsgDestroy, 0, 0);
    }
}

// A modal dialog takes its answer from the queue, reading answer lines ahead in the script if needed.
std::string takeAnswer(std::deque<std::string>& queue) {
    State& s = state();
    while (queue.empty() && s.nextLine < s.script.size() && isAnswerLine(s.script[s.nextLine]))
        runLine(s.script[s.nextLine++]);
    if (queue.empty()) return "none";
    std::string answer = queue.front();
    queue.pop_front();
    return answer;
}

}  // namespace

namespace headless {

void reset(const Config& config) {
    State& s = state();
    const bool echo = s.echo;
    s = State();
    s.echo = echo;
    s.config = config;
    s.clock = config.startTick;
}

bool loadScript(const std::vector<std::string>& lines, std::string& error) {
    for (size_t i = 0; i < lines.size(); ++i) {
        headless::ScriptCommand command;
        if (!headless::parseScriptLine(lines[i], command, error)) {
            error = "line " + std::to_string(i + 1) + ": " + error;
            return false;
        }
    }
    state().script = lines;
    state().nextLine = 0;
    return true;
}

void setCommandHook(std::function<bool(const std::string&)> hook) { state().hook = std::move(hook); }
const std::vector<std::string>& log() { return state().log; }
void setLogEcho(bool toStdout) { state().echo = toStdout; }
uint32_t framesPresented() { return state().presented; }
uint32_t now() { return state().clock; }
const std::vector<uint32_t>& sleeps() { return state().sleeps; }
uint32_t lastSoundVolume() { return state().lastVolume; }
uint32_t colourChooserStart() { return state().chooserStart; }

uint16_t framePixel(int32_t x, int32_t y) {
    const State& s = state();
    if (s.frame.empty()) return 0;
    const int32_t offset = x * stepOf(s.config.xPitch) + y * stepOf(s.config.yPitch);
    return s.frame[static_cast<size_t>(offset - s.minOffset)];
}

std::vector<uint8_t> landscapeRgb() {
    const bool is444 = (state().config.formatFlags & os::kFormat565) == 0 && (state().config.formatFlags & os::kFormat444) != 0;
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    size_t n = 0;
    for (int32_t Y = 0; Y < kWidth; ++Y) {
        for (int32_t X = 0; X < kHeight; ++X) {
            const uint16_t v = framePixel(Y, kHeight - 1 - X);
            uint8_t r, g, b;
            if (is444) {
                r = static_cast<uint8_t>(((v >> 8) & 0xF) * 17);
                g = static_cast<uint8_t>(((v >> 4) & 0xF) * 17);
                b = static_cast<uint8_t>((v & 0xF) * 17);
            } else {
                r = static_cast<uint8_t>(((v >> 11) << 3) | (v >> 13));
                g = static_cast<uint8_t>((((v >> 5) & 0x3F) << 2) | ((v >> 9) & 3));
                b = static_cast<uint8_t>(((v & 0x1F) << 3) | ((v >> 2) & 7));
            }
            rgb[n++] = r;
            rgb[n++] = g;
            rgb[n++] = b;
        }
    }
    return rgb;
}

bool writeLandscapePng(const std::string& path) {
    const std::vector<uint8_t> rgb = landscapeRgb();
    return writeRgbPng(path, rgb.data(), kHeight, kWidth);
}

uint32_t failedShots() { return state().failedShots; }

}  // namespace headless

namespace os {

bool raiseRunningInstance(int& exitCode) {
    if (state().config.otherInstance) logLine("raise running instance");
    exitCode = 0;
    return state().config.otherInstance;
}

// The headless display is never lost.
void onDisplayLost(void (*)(void*), void*) {}

bool createWindow(const char*) {
    State& s = state();
    s.windowOpen = true;
    post(kMsgCreate, 0, 0);
    post(kMsgActivate, 1, 0);
    post(kMsgSetFocus, 0, 0);
    return true;
}

void destroyWindow() {
    if (state().windowOpen) logLine("window destroyed");
    state().windowOpen = false;
}

void hideWindow() {
    logLine("window hidden");
    post(kMsgActivate, 0, 0);
    post(kMsgKillFocus, 0, 0);
}

bool peekMessage(Message& message) {
    State& s = state();
    if (s.queue.empty()) advanceScript();
    if (s.queue.empty()) return false;
    message = s.queue.front();
    s.queue.pop_front();
    return true;
}

void postQuit(int exitCode) { post(kMsgQuit, static_cast<uint32_t>(exitCode), 0); }

bool takeDroppedFile(std::string& path) {
    std::deque<std::string>& files = state().droppedFiles;
    if (files.empty()) return false;
    path = files.front();
    files.pop_front();
    logLine("file dropped -> " + path);
    return true;
}

void idleWait() {
    // An inactive window draws nothing, but a script's frame count still passes in time.
    State& s = state();
    if (s.framesToRun > 0) --s.framesToRun;
    s.clock += 20;
}

bool openDisplayAccess() {
    State& s = state();
    if (s.config.failDisplay) return false;
    int32_t minOffset, maxOffset;
    layoutOffsets(minOffset, maxOffset);
    s.minOffset = minOffset;
    s.frame.assign(static_cast<size_t>(maxOffset - minOffset) + 1, 0);
    s.displayOpen = true;
    return true;
}

bool openInput() { return true; }

DisplayProperties displayProperties() {
    const headless::Config& c = state().config;
    DisplayProperties p;
    p.width = kWidth;
    p.height = kHeight;
    p.xPitch = c.xPitch;
    p.yPitch = c.yPitch;
    p.bitsPerPixel = 16;
    p.formatFlags = c.formatFlags;
    return p;
}

uint16_t* beginDraw() {
    State& s = state();
    if (!s.displayOpen || s.config.nullFrameBuffer) return nullptr;
    return s.frame.data() - s.minOffset;
}

int endDraw() {
    State& s = state();
    if (s.displayOpen && !s.config.nullFrameBuffer) ++s.presented;
    if (s.framesToRun > 0) --s.framesToRun;
    s.clock += s.config.drawCost;
    return 1;
}

void suspendDisplay() { logLine("display suspended"); }
void resumeDisplay() { logLine("display resumed"); }
void closeDisplayAccess() { state().displayOpen = false; }
void closeInput() {}

MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    const std::string answer = takeAnswer(state().answers);
    MessageBoxAnswer result = MessageBoxAnswer::Ok;
    if (kind == MessageBoxKind::YesNo)
        result = answer == "yes"       ? MessageBoxAnswer::Yes
                 : answer == "unshown" ? MessageBoxAnswer::NotShown
                                       : MessageBoxAnswer::No;
    const char* name = result == MessageBoxAnswer::Yes        ? "yes"
                       : result == MessageBoxAnswer::No       ? "no"
                       : result == MessageBoxAnswer::NotShown ? "unshown"
                                                              : "ok";
    logLine(std::string("message \"") + text + "\" \"" + caption + "\" -> " + name);
    return result;
}

uint32_t tickCount() { return state().clock; }

void sleep(uint32_t milliseconds) {
    state().clock += milliseconds;
    if (state().config.keepRecords) state().sleeps.push_back(milliseconds);
}

void noteScreenState(int32_t screenState) {
    State& s = state();
    if (screenState == s.lastState) return;
    s.lastState = screenState;
    logLine("state " + std::to_string(screenState));
}

bool chooseColour(uint32_t& colour) {
    state().chooserStart = colour;
    const std::string answer = takeAnswer(state().colours);
    unsigned r = 0, g = 0, b = 0;
    if (answer.empty() || answer == "none" || std::sscanf(answer.c_str(), "%u %u %u", &r, &g, &b) != 3) {
        logLine("colour chooser -> cancel");
        return false;
    }
    colour = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
    logLine("colour chooser -> " + answer);
    return true;
}

FileChoice chooseImageFile(std::string& path, const std::string& startFolder) {
    if (!startFolder.empty()) logLine("file chooser opens in " + startFolder);
    const std::string answer = takeAnswer(state().files);
    if (answer == "unavailable") {
        logLine("file chooser -> unavailable");
        return FileChoice::Unavailable;
    }
    if (answer.empty() || answer == "none") {
        logLine("file chooser -> cancel");
        return FileChoice::Cancelled;
    }
    path = answer;
    logLine("file chooser -> " + answer);
    return FileChoice::Chosen;
}

bool playWave(const WaveFormat&, const uint8_t*, uint32_t, uint32_t volume, const char* name) {
    state().lastVolume = volume;
    logLine(std::string("sound ") + name);
    return true;
}

}  // namespace os
