// Controls of the headless backend, for tests and the replay tool: a virtual clock, a display of any
// layout, and a script of input, answers and frame counts. Everything the game shows the player is
// logged as lines of text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os.h"

namespace headless {

struct Config {
    uint32_t startTick = 1000;
    int32_t xPitch = 2;      // bytes
    int32_t yPitch = 480;    // bytes
    uint32_t formatFlags = os::kFormat565;
    bool failDisplay = false;       // the display cannot be opened
    bool nullFrameBuffer = false;   // every frame comes without a frame buffer
    bool otherInstance = false;     // another copy of the game is running
    uint32_t drawCost = 0;          // milliseconds that drawing one frame takes on the virtual clock
    std::string shotFolder;         // where `shot` writes its pictures; empty: shots are skipped
    // Keep every logged line and sleep for log() and sleeps(). The replay tool, which prints each line as
    // it comes, keeps none: its `memory` figure is then the game's own, however long the script.
    bool keepRecords = true;
    os::DeviceTraits traits;        // what the game is told the device offers
    bool logAnnouncements = false;  // log each os::announce as "announce TEXT"
};

// Starts afresh: clock, queue, script, log and frame memory.
void reset(const Config& config);

// Script lines as the replay tool reads them. False, with the reason, for a line that is not a command.
bool loadScript(const std::vector<std::string>& lines, std::string& error);
// Handles commands the backend does not know itself (the replay tool's `board`); returns false when the
// line is not one of its commands either.
void setCommandHook(std::function<bool(const std::string& line)> hook);

// Every line logged so far ("sound click", "state 1", "message ..."), and where new ones go besides.
const std::vector<std::string>& log();
void setLogEcho(bool toStdout);

uint32_t framesPresented();     // frames that reached endDraw with a frame buffer
uint32_t now();                  // the virtual clock
const std::vector<uint32_t>& sleeps();  // every sleep the game asked for, in order
uint32_t lastSoundVolume();      // the volume of the last sound played
uint32_t colourChooserStart();   // the colour (0x00BBGGRR) the last colour chooser opened on
// The last presented frame in landscape, as a person sees the window: 320 x 240, RGB bytes.
std::vector<uint8_t> landscapeRgb();
bool writeLandscapePng(const std::string& path);
uint32_t failedShots();            // `shot` lines whose picture could not be written
// The frame pixel (x, y) as presented.
uint16_t framePixel(int32_t x, int32_t y);

}  // namespace headless
