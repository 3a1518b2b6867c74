// The four short sound effects, fired and forgotten at the one global volume.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os.h"

// Left level in the low 16 bits, right level in the high 16 bits.
extern uint32_t soundVolume;
constexpr uint32_t kDefaultSoundVolume = 0x7FFF7FFF;
// The volume value for a percentage 0..100.
uint32_t volumeFromPercent(uint32_t percent);

struct SoundEffect {
    os::WaveFormat format;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    std::string name;  // the file name without ".wav", for logs

    SoundEffect() = default;
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;
    ~SoundEffect() { release(); }

    // Reads a canonical wave file beside the executable: a 44-byte header, then the samples to the end
    // of the file. False when the file cannot be opened or is shorter than its header.
    bool load(const std::string& fileName);
    void release();
    // Starts the sound at the current volume; an empty sound plays nothing.
    bool play() const;
};

enum SoundIndex { kSoundClick = 0, kSoundSlide = 1, kSoundGlue = 2, kSoundComplete = 3, kSoundCount = 4 };

void loadAllSounds(SoundEffect (&sounds)[kSoundCount]);
