// The browser's wave output: Web Audio plays each sound, converted once from its wave samples, at the
// options' volume. Browsers start sound only after the first tap; until then, and without any sound
// device, a sound is asked for and nothing is heard, which is not an error.
#include <emscripten.h>

#include <string>

#include "platform/os.h"
#include "platform/web/web_page.h"

EM_JS(void, tv_play_wave,
      (const uint8_t* samples, uint32_t length, int formatTag, int channels, int rate, int bits, double left,
       double right),
      { Module.tv.playWave(samples, length, formatTag, channels, rate, bits, left, right); });

namespace os {

bool playWave(const WaveFormat& format, const uint8_t* samples, uint32_t length, uint32_t volume,
              const char* name) {
    web::logLine(std::string("sound ") + name);
    tv_play_wave(samples, length, format.formatTag, format.channels, static_cast<int>(format.samplesPerSecond),
                 format.bitsPerSample, (volume & 0xFFFF) / 65535.0, (volume >> 16) / 65535.0);
    return true;
}

}  // namespace os
