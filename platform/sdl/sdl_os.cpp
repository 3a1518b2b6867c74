// The real game's operating system: an SDL window that shows the portrait frame turned into landscape,
// the mouse as the stylus, the keyboard as the hardware keys, and one audio device for the sounds.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "platform/control_bar.h"
#include "platform/file_stream.h"
#include "platform/os.h"
#include "platform/frame_properties.h"
#include "platform/screen_geometry.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/key_codes.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/single_instance.h"
#include "platform/sdl/test_hooks/state_log.h"
#include "platform/sdl/system_end.h"
#include "platform/sdl/test_hooks/test_pad.h"

namespace sdl {

Window& win() {
    static Window w;
    return w;
}

void post(uint32_t code, uint32_t wParam, uint32_t lParam) { win().queue.post(code, wParam, lParam); }

// The close button arrives as a window event and as SDL's quit event for the same click: one request.
void postCloseOnce() {
    if (!win().queue.endsWith(os::kMsgClose)) post(os::kMsgClose);
}

uint32_t framePoint(int windowX, int windowY) {
    const WindowLayout& layout = win().bar.layout;
    int X = (windowX - layout.picture.x) / layout.scale, Y = (windowY - layout.picture.y) / layout.scale;
    if (X < 0) X = 0;
    if (X >= kLandscapeWidth) X = kLandscapeWidth - 1;
    if (Y < 0) Y = 0;
    if (Y >= kLandscapeHeight) Y = kLandscapeHeight - 1;
    return stylusPointOfPixel(X, Y);
}

void present() {
    Window& w = win();
    if (w.renderer == nullptr) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(w.renderer, &width, &height);
    w.bar.fit(w.renderer, width, height);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    const Box& picture = w.bar.layout.picture;
    const SDL_Rect area{picture.x, picture.y, picture.width, picture.height};
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &area);
    w.bar.draw(w.renderer);
    SDL_RenderPresent(w.renderer);
}

// While a modal dialog is open the window keeps repainting and answering the window manager, but takes
// no input; a click on its close button is kept for when the dialog has closed. False when the system
// closes the game, which ends the dialog.
bool pumpWhileModal() {
    // The pads' controls are not seen meanwhile: none is taken as still held afterwards.
    releasePadKeys();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_JOYDEVICEADDED || e.type == SDL_JOYDEVICEREMOVED) translatePadEvent(e);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            present();
        const bool closing = e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        if (closing) postCloseOnce();
    }
    return !endingSignalPending();
}

}  // namespace sdl

namespace {

using namespace sdl;

void toggleFullScreen() {
    SDL_Window* window = win().window;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void translateWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            post(os::kMsgActivate, 1);
            post(os::kMsgSetFocus);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releasePadKeys();
            post(os::kMsgActivate, 0);
            post(os::kMsgKillFocus);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            present();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            postCloseOnce();
            break;
        default:
            break;
    }
}

// Alt+Enter belongs to the window (full screen); every other mapped key goes to the game.
void translateKey(const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT)) {
        if (!e.repeat) toggleFullScreen();
        return;
    }
    const uint32_t code = virtualKey(key);
    uint32_t data = e.repeat ? (os::kKeyRepeatBit | 1u) : 1u;
    if ((e.keysym.mod & KMOD_CTRL) != 0) data |= os::kKeyControlBit;
    if ((e.keysym.mod & KMOD_SHIFT) != 0) data |= os::kKeyShiftBit;
    if (code != 0) post(os::kMsgKeyDown, code, data);
}

// A button of the bar does what the game's own control for it does, as the mouse button comes up on it.
void pressBarButton(int index) {
    uint32_t count = 0;
    const bar::BarButton* buttons = bar::barButtons(count);
    if (index < 0 || static_cast<uint32_t>(index) >= count) return;
    const bar::BarButton& b = buttons[index];
    if (b.action == bar::BarAction::FullScreen) toggleFullScreen();
    else post(os::kMsgKeyDown, b.key, 1u | b.modifiers);
}

// The left button on the bar works its buttons and is no stylus; a change of the button under the mouse
// shows.
bool translateBarMouse(const SDL_Event& e) {
    WindowBar& bar = win().bar;
    if (win().stylusDown || bar.layout.buttons.empty()) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return bar.buttonAt(e.button.x, e.button.y) >= 0;
            bar.pressed = bar.buttonAt(e.button.x, e.button.y);
            if (bar.pressed < 0) return false;
            present();
            return true;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || bar.pressed < 0) return false;
            const int pressed = bar.pressed;
            bar.pressed = -1;
            if (bar.buttonAt(e.button.x, e.button.y) == pressed) pressBarButton(pressed);
            present();
            return true;
        }
        case SDL_MOUSEMOTION: {
            const int hovered = bar.buttonAt(e.motion.x, e.motion.y);
            if (hovered != bar.hovered) {
                bar.hovered = hovered;
                present();
            }
            return bar.pressed >= 0;
        }
        default:
            return false;
    }
}

// The left button is the stylus; moves count only while it is down. The right button pressed while the
// left one is down is the key that turns pieces, so that one hand holds and turns a piece.
void translateMouse(const SDL_Event& e) {
    if (translateBarMouse(e)) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                win().stylusDown = true;
                post(os::kMsgStylusDown, 0, framePoint(e.button.x, e.button.y));
            } else if (e.button.button == SDL_BUTTON_RIGHT && win().stylusDown) {
                post(os::kMsgKeyDown, os::kKeyTurn, 1);
            }
            break;
        case SDL_MOUSEMOTION:
            if (win().stylusDown) post(os::kMsgStylusMove, 0, framePoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && win().stylusDown) {
                win().stylusDown = false;
                post(os::kMsgStylusUp, 0, framePoint(e.button.x, e.button.y));
            }
            break;
        default:
            break;
    }
}

// Steps of the wheel away from the player are positive, whichever way the desktop turns the wheel.
void translateWheel(const SDL_MouseWheelEvent& e) {
    const int steps = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (steps != 0) post(os::kMsgWheel, static_cast<uint32_t>(steps));
}

void translateDrop(const SDL_DropEvent& e) {
    if (e.file == nullptr) return;
    win().queue.postDroppedFile(e.file);
    SDL_free(e.file);
}

void translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: postCloseOnce(); break;
        case SDL_WINDOWEVENT: translateWindowEvent(e.window); break;
        case SDL_KEYDOWN: translateKey(e.key); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: translateMouse(e); break;
        case SDL_MOUSEWHEEL: translateWheel(e.wheel); break;
        case SDL_DROPFILE: translateDrop(e.drop); break;
        default: translatePadEvent(e); break;
    }
}

void pollEvents() {
    // A logout, a shutdown or a terminal ending the game is taken as the close button: the puzzle is saved.
    if (sdl::takeEndingSignal()) postCloseOnce();
    if (sdl::raiseRequested() && win().window != nullptr) {
        SDL_RestoreWindow(win().window);
        SDL_RaiseWindow(win().window);
    }
    driveTestPad();
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e);
    repeatPadKeys();
}

// The window's icon, one of the icon files the desktop entry uses too; the window manager scales it.
void setWindowIcon(SDL_Window* window) {
    const std::string path = assetPath("tavorinex_64.png");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (path.empty() || !png_image_begin_read_from_file(&image, path.c_str())) return;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(image.width),
                                                           static_cast<int>(image.height), 32,
                                                           static_cast<int>(image.width) * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

int largestScale() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 2;
    // Leave room for the window's frame and title.
    const int scale = std::min((bounds.w - 16) / kLandscapeWidth, (bounds.h - 48) / kLandscapeHeight);
    return scale < 1 ? 1 : scale;
}

}  // namespace

namespace os {

void destroyWindow();

}  // namespace os

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

void shutDown() {
    sdl::closeAudio();
    os::destroyWindow();
    sdl::releaseSingleInstance();
    SDL_Quit();
}

}  // namespace

namespace os {

bool raiseRunningInstance(int& exitCode) {
    // From the first call on, a signal that ends the game is noted and taken as the close button.
    sdl::catchEndingSignals();
    const sdl::Instance instance = sdl::claimSingleInstance();
    // A copy on another display cannot be shown here: this start failed.
    exitCode = instance == sdl::Instance::OtherDisplay ? 1 : 0;
    return instance != sdl::Instance::Only;
}

bool createWindow(const char* title) {
    // Without a display SDL would fall back to drivers that show nothing, and the game would run unseen.
    // A driver named in SDL_VIDEODRIVER (dummy, offscreen, kmsdrm) is the caller's own choice.
    if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fputs("Tavorinex needs a graphical desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are "
                   "not set)\n",
                   stderr);
        return false;
    }
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Tavorinex");
    // SDL's X11 backend throws away a button press that it reads within 10 ms of reading the window's
    // focus event. The window takes the focus as it appears, and the game reads no events until its
    // start-up is done, so both arrive in the same batch: the player's first tap, made while the game
    // was starting, would be lost. Every press counts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window's class (X11) and app id (Wayland) match the desktop entry's name, so that the desktop
    // shows the entry's icon and name for the window.
    setenv("SDL_VIDEO_X11_WMCLASS", "tavorinex", 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "tavorinex", 1);
    // Only the desktop's own drivers show a window: a display named but not answering (a server that
    // went away, or one too busy to take the game) would otherwise leave SDL on a driver that shows
    // nothing, and the game would run unseen.
    const bool chosenDriver = isSet("SDL_VIDEODRIVER");
    if (!chosenDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (chosenDriver) {
            std::fprintf(stderr, "tavorinex: %s\n", SDL_GetError());
        } else {
            const char* display = std::getenv(isSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY");
            std::fprintf(stderr, "Tavorinex could not open its window on the display %s: %s\n", display, SDL_GetError());
        }
        return false;
    }
    sdl::openGamepads();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) sdl::watchDisplayConnection();
    std::atexit(shutDown);
    Window& w = win();
    const int scale = largestScale();
    // Hidden until the renderer is made: an OpenGL renderer makes SDL replace the window with one of its
    // own kind, and a click or key sent to the first window as it appeared would be lost with it.
    w.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLandscapeWidth * scale,
                                kLandscapeHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (w.window == nullptr) {
        std::fprintf(stderr, "tavorinex: %s\n", SDL_GetError());
        return false;
    }
    setWindowIcon(w.window);
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer == nullptr) {
        std::fprintf(stderr, "tavorinex: %s\n", SDL_GetError());
        return false;
    }
    // Smaller than one landscape screen the picture could only be cropped. Set once the renderer exists:
    // making it may build the window anew, without this hint.
    SDL_SetWindowMinimumSize(w.window, kLandscapeWidth, kLandscapeHeight);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                  kLandscapeWidth, kLandscapeHeight);
    if (w.texture == nullptr) return false;
    SDL_ShowWindow(w.window);
    post(kMsgCreate);
    post(kMsgActivate, 1);
    post(kMsgSetFocus);
    present();
    return true;
}

void destroyWindow() {
    Window& w = win();
    w.bar.destroyIcons();
    if (w.texture != nullptr) SDL_DestroyTexture(w.texture);
    if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
    w.texture = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
}

void hideWindow() {
    if (win().window != nullptr) SDL_MinimizeWindow(win().window);
}

// A desktop with its mouse and keyboard; the game's files lie in the player's data folder.
DeviceTraits deviceTraits() { return DeviceTraits(); }

bool shareDeal(const char*) { return false; }

void announce(const char*) {}

bool peekMessage(Message& message) {
    Window& w = win();
    if (w.queue.empty()) pollEvents();
    return w.queue.take(message);
}

void onDisplayLost(void (*save)(void* context), void* context) { sdl::setDisplayLostSave(save, context); }

void postQuit(int exitCode) { post(kMsgQuit, static_cast<uint32_t>(exitCode)); }

// The player's own files are the ones the game reads and writes: nothing to keep apart.
void fileReplaced(const std::string&, const void*, size_t) {}
void pictureDropped(const std::string&) {}
std::string playerFileName(const std::string& path) { return path; }

bool takeDroppedFile(std::string& path) {
    return win().queue.takeDroppedFile(path);
}

void idleWait() {
    SDL_WaitEventTimeout(nullptr, 50);
}

bool openDisplayAccess() {
    win().displayOpen = win().window != nullptr;
    return win().displayOpen;
}

bool openInput() { return true; }

DisplayProperties displayProperties() { return plainFrameProperties(); }

uint16_t* beginDraw() { return win().displayOpen ? win().frame.data() : nullptr; }

int endDraw() {
    Window& w = win();
    if (!w.displayOpen || w.texture == nullptr) return 0;
    // A frame like the one on the window already is not sent again: an idle screen costs no more than
    // drawing it.
    if (w.shown == w.frame) {
        sdl::logShownScreen();
        return 1;
    }
    w.shown = w.frame;
    // Turn the portrait frame into the landscape picture the player sees.
    for (int Y = 0; Y < kLandscapeHeight; ++Y) {
        uint16_t* out = w.landscape.data() + Y * kLandscapeWidth;
        for (int X = 0; X < kLandscapeWidth; ++X) out[X] = w.frame[frameRowOfPixel(X) * kFrameWidth + Y];
    }
    SDL_UpdateTexture(w.texture, nullptr, w.landscape.data(), kLandscapeWidth * 2);
    present();
    sdl::logShownScreen();
    return 1;
}

// Only the changed rectangles are turned into the landscape picture and sent to the texture; with none,
// the window is left as it is.
int endDrawRects(const FrameRect* rects, uint32_t count) {
    Window& w = win();
    if (!w.displayOpen || w.texture == nullptr) return 0;
    if (w.shown.size() != w.frame.size()) return endDraw();
    bool sent = false;
    for (uint32_t i = 0; i < count; ++i) {
        const int left = std::max(0, rects[i].left), right = std::min(kFrameWidth, rects[i].right);
        const int top = std::max(0, rects[i].top), bottom = std::min(kFrameHeight, rects[i].bottom);
        if (left >= right || top >= bottom) continue;
        for (int y = top; y < bottom; ++y)
            std::copy_n(w.frame.begin() + y * kFrameWidth + left, right - left, w.shown.begin() + y * kFrameWidth + left);
        // Frame rows top .. bottom - 1 are the landscape columns from 320 - bottom, its columns the rows.
        const SDL_Rect area{kFrameHeight - bottom, left, bottom - top, right - left};
        for (int Y = area.y; Y < area.y + area.h; ++Y) {
            uint16_t* out = w.landscape.data() + Y * kLandscapeWidth;
            for (int X = area.x; X < area.x + area.w; ++X) out[X] = w.frame[frameRowOfPixel(X) * kFrameWidth + Y];
        }
        SDL_UpdateTexture(w.texture, &area, w.landscape.data() + area.y * kLandscapeWidth + area.x, kLandscapeWidth * 2);
        sent = true;
    }
    if (sent) present();
    sdl::logShownScreen();
    return 1;
}

void suspendDisplay() {}
void resumeDisplay() {}
void closeDisplayAccess() { win().displayOpen = false; }
void closeInput() {}

uint32_t tickCount() { return SDL_GetTicks(); }
void sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

bool playWave(const WaveFormat& format, const uint8_t* samples, uint32_t length, uint32_t volume,
              const char*) {
    return sdl::playSound(format, samples, length, volume);
}

}  // namespace os
