// The player's settings: the sound volume, the flipped screen and the key that turns a held piece. The
// app holds the one copy, loads it at start-up and saves it when the player leaves; the options screen
// shows it and asks for changes through its request.
//
// The volume and the rotate key are kept in "settings.dat" (8 bytes, little-endian: the key code, then
// the volume in percent); the flipped screen is forgotten when the program ends.
#pragma once

#include <cstdint>

#include "platform/os.h"

constexpr uint32_t kDefaultRotateKey = os::kKeyAction;
constexpr uint32_t kDefaultVolumePercent = 50;
constexpr uint32_t kMaxVolumePercent = 100;
constexpr uint32_t kSettingsFileSize = 8;

struct Settings {
    uint32_t rotateKey = kDefaultRotateKey;
    uint32_t volumePercent = kDefaultVolumePercent;  // 0 to 100
    bool flipped = false;  // the picture is presented turned by 180 degrees

    // The key that an action without a key of its own (os::kKeyTurn, os::kKeyActivate) stands for under
    // these settings; any other code is its own key.
    uint32_t keyOf(uint32_t code) const;
};

// Reads the settings file of the data folder: a missing file keeps the defaults, a short one keeps them
// for what it does not hold, and a volume above 100 is read as 100. False, the defaults kept and the
// file named on stderr, when a file is there but cannot be read (no permission, not a regular file): it
// must not be written over.
bool loadSettings(Settings& settings);
// Replaces the settings file with the rotate key and the volume; false, the old file left whole, when it
// cannot be written.
bool saveSettings(const Settings& settings);
