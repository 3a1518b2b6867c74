// The operating-system services the game relies on: one window with its message queue, the display
// memory, message boxes, time, the choosers and wave output. Three backends implement this header and
// are chosen at link time: platform/sdl (the desktop game), platform/headless (tests and the replay tool)
// and platform/web (the browser edition).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// Window message codes, as the game's window procedure knows them.
enum : uint32_t {
    kMsgCreate = 1,
    kMsgDestroy = 2,       // the window is gone without the player (the replay tool's end): quit without saving
    kMsgActivate = 6,      // wParam low word: 0 inactive, 1 active, 2 activated by a click
    kMsgSetFocus = 7,
    kMsgKillFocus = 8,
    kMsgClose = 16,        // the player closed the window: quit like the in-game quit item
    kMsgQuit = 18,         // wParam: exit code
    kMsgKeyDown = 256,     // wParam: virtual-key code, lParam: key data (bit 30 set on auto-repeat)
    kMsgStylusMove = 512,  // lParam: frame x in the low 16 bits, frame y in the high 16 bits
    kMsgStylusDown = 513,
    kMsgStylusUp = 514,
    kMsgWheel = 522,       // wParam: the mouse wheel's steps as a signed number, positive away from the player
    kMsgDropFile = 563,    // a file was dropped on the window; takeDroppedFile gives its path
};

// Virtual-key codes of the keys the game knows by name.
enum : uint32_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyAction = 134,  // the central key of the direction pad
    // Actions that no key of their own stands for (a gamepad's buttons send them): the app reads each as
    // the key it stands for now. Beyond every virtual-key code.
    kKeyTurn = 0x10000,      // the key the player chose to turn pieces with
    kKeyActivate = 0x10001,  // Return, or Space when Return is the key that turns pieces
};

constexpr uint32_t kKeyRepeatBit = 1u << 30;
// Modifiers held with the key, in bits the handheld never set.
constexpr uint32_t kKeyControlBit = 1u << 26;
constexpr uint32_t kKeyShiftBit = 1u << 27;

struct Message {
    uint32_t code = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// --- Window and messages ---------------------------------------------------------------------------

// True when another copy of the game runs; that copy has then been asked to raise its window if it can be
// shown here, and `exitCode` is this copy's: 0 when it was, non-zero when not.
bool raiseRunningInstance(int& exitCode);
// Creates the game window (portrait frame of 240 x 320, shown sideways by the SDL backend) and queues
// its create, activate and set-focus messages. False, with the reason on stderr, when no window can be
// made.
bool createWindow(const char* title);
// What the game saves when its display is lost and the window can neither be drawn nor closed: the
// backend calls `save` and ends the process. Null clears it.
void onDisplayLost(void (*save)(void* context), void* context);
void destroyWindow();
// Minimises the window; a second start of the game or a click on the task bar brings it back.
void hideWindow();
// Takes the next queued message without waiting; false when the queue is empty.
bool peekMessage(Message& message);
void postQuit(int exitCode);
// Waits a little for messages while the window is inactive, so that the idle loop does not spin.
void idleWait();
// The path of the oldest dropped file not yet taken; false when there is none. One per kMsgDropFile.
bool takeDroppedFile(std::string& path);

// --- What the device offers --------------------------------------------------------------------------

// The game asks these rather than which platform it runs on: help speaks of the device in hand and the
// menus offer only what works there.
struct DeviceTraits {
    bool touch = false;          // fingers on the screen are the stylus
    bool pointer = true;         // a mouse or a touchpad points, clicks and drops files on the window
    bool keyboard = true;        // keys can be typed: a rotate key can be chosen
    bool hidableWindow = true;   // the window can be minimised and brought back
    bool filesInFolder = true;   // the game's files lie in a folder of the player's own
    bool sharing = false;        // shareDeal can hand a deal to the player's other apps
};
DeviceTraits deviceTraits();
// Says what just happened (pieces joined, the puzzle finished, a notice) to a player who may not see the
// screen: the browser reads it out through the page's live region. Other backends keep it to themselves.
void announce(const char* text);
// Hands the deal's code to the device's share sheet where there is one, else copies its link; the
// device tells the player what was done. False when neither could be done.
bool shareDeal(const char* code);

// --- Display memory --------------------------------------------------------------------------------

enum : uint32_t {
    kFormat565 = 0x80,
    kFormat444 = 0x200,
};

// A rectangle of frame pixels: columns left .. right - 1 of rows top .. bottom - 1.
struct FrameRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct DisplayProperties {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t xPitch = 0;  // bytes between horizontally adjacent pixels
    int32_t yPitch = 0;  // bytes between vertically adjacent pixels
    int32_t bitsPerPixel = 0;
    uint32_t formatFlags = 0;
};

bool openDisplayAccess();  // full-screen display for the game window; false on failure
bool openInput();
DisplayProperties displayProperties();
// Address of the frame buffer's origin (screen pixel 0, 0) for this frame, or null.
uint16_t* beginDraw();
// Presents the whole frame.
int endDraw();
// Presents only the given rectangles of the frame: every pixel outside them is as last presented. With
// no rectangles nothing changed and nothing is presented. A backend may present the whole frame instead.
int endDrawRects(const FrameRect* rects, uint32_t count);
void suspendDisplay();
void resumeDisplay();
void closeDisplayAccess();
void closeInput();

// --- Message boxes, time ---------------------------------------------------------------------------

enum class MessageBoxKind { Ok, YesNo };
// NotShown: the box could not be put on the screen at all, or the system's end closed it before the player
// answered, so the player was asked nothing.
enum class MessageBoxAnswer { Ok, Yes, No, NotShown };
// Modal; the game window stays painted behind it. Tabs in the text read as a space on screen.
MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxKind kind);

uint32_t tickCount();  // milliseconds, wraps at 2^32
void sleep(uint32_t milliseconds);

// Tells the backend which screen the main loop shows; the headless backend logs every change.
void noteScreenState(int32_t state);

// --- Choosers --------------------------------------------------------------------------------------

// Modal colour chooser starting on the colour passed in (0x00BBGGRR). True with the chosen colour in
// the same form; false, the colour left as it was, when cancelled.
bool chooseColour(uint32_t& colour);
enum class FileChoice { Chosen, Cancelled, Unavailable };
// Modal file-open chooser titled "Open Image File", offering all pictures, BMP and JPEG files. It opens
// in `startFolder` when one is given and still exists, else in the player's pictures folder. Chosen with
// the path; Unavailable when the desktop has no file dialog to show.
FileChoice chooseImageFile(std::string& path, const std::string& startFolder);

// --- The player's files ---------------------------------------------------------------------------

// The file at `path` now holds these bytes, replaced whole (replaceFileAtomically calls it after its
// rename). A backend that keeps the player's files in a store of its own as well (the browser's)
// writes them there too.
void fileReplaced(const std::string& path, const void* data, size_t size);
// The game let go of the player's picture at `path`: taken out of the strip, or refused when added. A
// backend that keeps its own copies of the player's pictures may free this one.
void pictureDropped(const std::string& path);
// What the player calls the file at `path` in messages: the path itself on a desktop, the name of the
// file they chose where the game keeps a copy under a name of its own.
std::string playerFileName(const std::string& path);

// --- Wave output -----------------------------------------------------------------------------------

// Format tags of the wave header.
constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatFloat = 3;

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// Starts the samples playing in the background at the given volume (left level in the low 16 bits,
// right in the high 16 bits). The samples must stay valid while the program runs. `name` identifies the
// sound in logs. False when no output accepts the format.
bool playWave(const WaveFormat& format, const uint8_t* samples, uint32_t length, uint32_t volume,
              const char* name);

}  // namespace os
