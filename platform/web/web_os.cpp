// The browser's operating system: one canvas that shows the portrait frame turned into landscape,
// Pointer Events as the stylus, the keyboard as the hardware keys. The page's script collects the events;
// the game's own loop runs unchanged and gives the browser its turn whenever it sleeps or waits.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/control_bar.h"
#include "platform/file_stream.h"
#include "platform/os.h"
#include "platform/frame_properties.h"
#include "platform/screen_geometry.h"
#include "platform/web/web_page.h"

namespace {

// The game may go this long without sleeping before the browser is given its turn anyway.
constexpr uint32_t kLongestBusySpell = 30;

struct Screen {
    std::vector<uint16_t> frame = std::vector<uint16_t>(kFrameWidth * kFrameHeight, 0);
    std::vector<uint16_t> shown;
    std::vector<uint32_t> landscape = std::vector<uint32_t>(kLandscapeWidth * kLandscapeHeight, 0);
    bool displayOpen = false;
    uint32_t lastPause = 0;
    double drawStart = 0;  // when the game took the frame buffer, for the page's frame figures
    // What keeps the unfinished puzzle when the page is hidden (the game's own save for a lost display).
    void (*keep)(void* context) = nullptr;
    void* keepContext = nullptr;
};

Screen& screen() {
    static Screen s;
    return s;
}

// Landscape (X, Y) on the canvas is a frame pixel.
uint32_t framePoint(int32_t X, int32_t Y) {
    if (X < 0) X = 0;
    if (X >= kLandscapeWidth) X = kLandscapeWidth - 1;
    if (Y < 0) Y = 0;
    if (Y >= kLandscapeHeight) Y = kLandscapeHeight - 1;
    return stylusPointOfPixel(X, Y);
}

// The canvas' RGBA bytes of every 5:6:5 pixel, each channel widened by repeating its top bits.
const uint32_t* rgbaTable() {
    static std::vector<uint32_t> table;
    if (table.empty()) {
        table.resize(65536);
        for (uint32_t v = 0; v < 65536; ++v) {
            const uint32_t r = ((v >> 11) << 3) | (v >> 13);
            const uint32_t g = (((v >> 5) & 0x3F) << 2) | ((v >> 9) & 3);
            const uint32_t b = ((v & 0x1F) << 3) | ((v >> 2) & 7);
            table[v] = r | (g << 8) | (b << 16) | 0xFF000000u;
        }
    }
    return table.data();
}

}  // namespace

EM_JS(void, tv_window_created, (), { Module.tv.windowCreated(); });
EM_JS(void, tv_bar_button, (const char* id, const char* label, const char* icon, int fullScreen, uint32_t key,
                            uint32_t modifiers),
      { tvBar.add(UTF8ToString(id), UTF8ToString(label), UTF8ToString(icon), fullScreen !== 0, key >>> 0, modifiers >>> 0); });
EM_JS(int, tv_take_event, (uint32_t* out), { return Module.tv.takeEvent(out >> 2); });
EM_JS(char*, tv_take_dropped, (), { return Module.tv.takeDropped(); });
EM_JS(void, tv_present, (const uint32_t* rgba, int x, int y, int width, int height),
      { Module.tv.present(rgba, x, y, width, height); });
EM_JS(void, tv_frame_drawn, (double drawing), { Module.tv.frameDrawn(drawing); });
EM_JS(void, tv_leave_full_screen, (), { Module.tv.leaveFullScreen(); });
EM_JS(void, tv_note_state, (int state), { Module.tv.noteState(state); });
EM_JS(void, tv_log, (const char* line), { Module.tv.log.push(UTF8ToString(line)); });
EM_JS(double, tv_now, (), { return performance.now(); });
EM_JS(int, tv_device_traits, (), { return tvShare.deviceTraits(); });
EM_JS(void, tv_announce, (const char* text), { tvSay.say(UTF8ToString(text)); });
EM_JS(void, tv_share_deal, (const char* code), { tvShare.shareDeal(UTF8ToString(code)); });
EM_JS(int, tv_take_keep_request, (), { return Module.tv.takeKeepRequest(); });
EM_ASYNC_JS(void, tv_pause, (uint32_t milliseconds, int idle), { await Module.tv.pause(milliseconds, idle); });

namespace {

// The page asks for the puzzle to be kept when it is hidden; the game keeps it where it waits between
// frames, never halfway through cutting a puzzle or opening a picture.
void keepIfAsked() {
    Screen& s = screen();
    if (tv_take_keep_request() && s.keep != nullptr) s.keep(s.keepContext);
}

}  // namespace

namespace web {

void pause(uint32_t milliseconds) {
    tv_pause(milliseconds, 0);
    screen().lastPause = now();
}

uint32_t now() { return static_cast<uint32_t>(static_cast<uint64_t>(tv_now())); }

void logLine(const std::string& line) { tv_log(line.c_str()); }

std::string takeString(char* text) {
    if (text == nullptr) return std::string();
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace web

namespace os {

// One tab is one game; a second tab plays on its own.
bool raiseRunningInstance(int&) { return false; }

// A page is hidden rather than lost: the same save keeps the puzzle, and the game plays on when the page
// shows again.
void onDisplayLost(void (*save)(void* context), void* context) {
    screen().keep = save;
    screen().keepContext = context;
}

bool createWindow(const char*) {
    // The assets come packed with the page; the player's files live in the browser's storage.
    setAssetFolder("/assets/");
    setDataFolder("/data/");
    uint32_t count = 0;
    const bar::BarButton* buttons = bar::barButtons(count);
    for (uint32_t i = 0; i < count; ++i) {
        const bar::BarButton& b = buttons[i];
        tv_bar_button(b.id, b.label, b.icon, b.action == bar::BarAction::FullScreen, b.key, b.modifiers);
    }
    tv_window_created();
    return true;
}

void destroyWindow() {}

// A page cannot hide its browser; it leaves full screen instead.
void hideWindow() { tv_leave_full_screen(); }

bool peekMessage(Message& message) {
    uint32_t event[3] = {0, 0, 0};
    // The pads are read once the page's events are taken: once a frame, not once an event.
    if (!tv_take_event(event)) return web::takePadMessage(message);
    message.code = event[0];
    message.wParam = event[1];
    message.lParam = event[2];
    if (message.code >= kMsgStylusMove && message.code <= kMsgStylusUp) {
        message.wParam = 0;
        message.lParam = framePoint(static_cast<int32_t>(event[1]), static_cast<int32_t>(event[2]));
    }
    return true;
}

void postQuit(int exitCode) {
    // The page's own queue carries it, so that it keeps its place behind the events already there.
    EM_ASM({ Module.tv.post(18, $0, 0); }, exitCode);
}

void idleWait() {
    keepIfAsked();
    tv_pause(50, 1);
    screen().lastPause = web::now();
}

bool takeDroppedFile(std::string& path) {
    path = web::takeString(tv_take_dropped());
    if (path.empty()) return false;
    web::logLine("file dropped -> " + path);
    return true;
}

bool openDisplayAccess() {
    screen().displayOpen = true;
    return true;
}

bool openInput() { return true; }

DisplayProperties displayProperties() { return plainFrameProperties(); }

uint16_t* beginDraw() {
    screen().drawStart = tv_now();
    return screen().displayOpen ? screen().frame.data() : nullptr;
}

namespace {

// Turns the frame's columns left .. right - 1 and rows top .. bottom - 1 into the landscape picture and
// remembers them as shown; the landscape rectangle they make.
FrameRect turnToLandscape(Screen& s, const FrameRect& r) {
    const uint32_t* rgba = rgbaTable();
    const int32_t firstX = landscapeColumnOfRow(r.bottom - 1), lastX = landscapeColumnOfRow(r.top);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * kFrameWidth;
        std::copy(s.frame.begin() + row + r.left, s.frame.begin() + row + r.right, s.shown.begin() + row + r.left);
    }
    for (int32_t Y = r.left; Y < r.right; ++Y) {
        uint32_t* out = s.landscape.data() + Y * kLandscapeWidth;
        for (int32_t X = firstX; X <= lastX; ++X) out[X] = rgba[s.frame[frameRowOfPixel(X) * kFrameWidth + Y]];
    }
    return FrameRect{firstX, r.left, lastX + 1, r.right};
}

// The drawing's share of the frame for the page's figures; gives the browser its turn when the game has
// drawn without sleeping for long (a long cut, a slow frame), so that the page still paints and answers.
int frameDone(Screen& s, double drawing) {
    tv_frame_drawn(drawing);
    if (web::now() - s.lastPause >= kLongestBusySpell) web::pause(0);
    return 1;
}

}  // namespace

int endDraw() {
    Screen& s = screen();
    if (!s.displayOpen) return 0;
    const double drawing = tv_now() - s.drawStart;
    // A frame like the one on the canvas already is not sent again.
    if (s.shown != s.frame) {
        s.shown.resize(s.frame.size());
        const FrameRect all = turnToLandscape(s, FrameRect{0, 0, kFrameWidth, kFrameHeight});
        tv_present(s.landscape.data(), all.left, all.top, all.right - all.left, all.bottom - all.top);
    }
    return frameDone(s, drawing);
}

// Only the rectangles that changed are turned and sent to the canvas.
int endDrawRects(const FrameRect* rects, uint32_t count) {
    Screen& s = screen();
    if (!s.displayOpen) return 0;
    const double drawing = tv_now() - s.drawStart;
    if (s.shown.size() != s.frame.size()) return endDraw();
    for (uint32_t i = 0; i < count; ++i) {
        const FrameRect r{std::max(rects[i].left, 0), std::max(rects[i].top, 0), std::min(rects[i].right, kFrameWidth),
                          std::min(rects[i].bottom, kFrameHeight)};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        const FrameRect shown = turnToLandscape(s, r);
        tv_present(s.landscape.data(), shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
    }
    return frameDone(s, drawing);
}

void suspendDisplay() {}
void resumeDisplay() {}
void closeDisplayAccess() { screen().displayOpen = false; }
void closeInput() {}

uint32_t tickCount() { return web::now(); }
void sleep(uint32_t milliseconds) {
    keepIfAsked();
    web::pause(milliseconds);
}
void noteScreenState(int32_t state) { tv_note_state(state); }

// A tab cannot hide its browser, and its files live in the browser's storage; touch, a pointer and so a
// keyboard are as the browser reports them.
DeviceTraits deviceTraits() {
    const int bits = tv_device_traits();
    DeviceTraits traits;
    traits.touch = (bits & 1) != 0;
    traits.pointer = (bits & 2) != 0;
    traits.keyboard = (bits & 4) != 0;
    traits.hidableWindow = false;
    traits.filesInFolder = false;
    traits.sharing = true;
    return traits;
}

void announce(const char* text) { tv_announce(text); }

bool shareDeal(const char* code) {
    tv_share_deal(code);
    return true;
}

}  // namespace os
