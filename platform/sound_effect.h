// The four short sound effects, fired and forgotten at the one global volume.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os.h"

// Left level in the low 16 bits, right level in the high 16 bits.
extern uint32_t soundVolume;
constexpr uint32_t kDefaultSoundVolume = 0x7FFF7FFF;
// The volume value for a percentage 0..100.
uint32_t volumeFromPercent(uint32_t percent);

struct SoundEffect {
    os::WaveFormat format;
    std::unique_ptr<uint8_t[]> data;
    uint32_t length = 0;
    std::string name;  // the file name without ".wav", for logs

    // Reads a canonical wave file beside the executable: a 44-byte header, then the samples to the end
    // of the file. False, the sound staying empty, when the file cannot be opened, is shorter than its
    // header, or names a format the wave output cannot play (waveFormatPlayable).
    bool load(const std::string& fileName);
    bool readWave(const std::string& fileName);  // load without naming a failure
    // Starts the sound at the current volume; an empty sound plays nothing.
    bool play() const;
};

// The rate every sound is converted to for the wave output, and the most bytes one converted sound
// (16-bit stereo at that rate) may take: about three minutes, far beyond any sound effect.
constexpr uint32_t kWaveOutputRate = 44100;
constexpr uint64_t kMaxConvertedWaveBytes = 32u << 20;

// True for integer PCM of 8, 16, 24 or 32 bits or float PCM of 32 bits, 1 or 2 channels, 8,000 to
// 192,000 samples per second, whose `length` bytes stay within kMaxConvertedWaveBytes once converted to
// 16-bit stereo at `outputRate`.
bool waveFormatPlayable(const os::WaveFormat& format, uint64_t length, uint32_t outputRate);

enum SoundIndex { kSoundClick = 0, kSoundSlide = 1, kSoundGlue = 2, kSoundComplete = 3, kSoundCount = 4 };

void loadAllSounds(SoundEffect (&sounds)[kSoundCount]);
