// One audio device for all sounds: every playback is a voice that ends by itself, and the voices that
// overlap are mixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/os.h"

namespace sdl {

// Starts the samples as a new voice at the volume (left level in the low 16 bits, right in the high).
// The samples are converted to the device's format once and kept for later playbacks of the same data.
bool playSound(const os::WaveFormat& format, const uint8_t* samples, uint32_t length, uint32_t volume);
void closeAudio();

// Converts the samples to interleaved 16-bit stereo at the output rate. False, with `out` empty, for a
// format or length that waveFormatPlayable refuses or that SDL cannot convert.
bool convertWave(const os::WaveFormat& format, const uint8_t* samples, uint32_t length, int outputRate,
                 std::vector<int16_t>& out);

// Writes the summed voices as 16-bit samples; a block whose sum passes full scale is scaled down to it.
void writeMix(const int32_t* sum, size_t count, int16_t* out);

}  // namespace sdl
