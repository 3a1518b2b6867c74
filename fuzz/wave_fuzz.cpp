// The wave loader, then the SDL mixer's conversion of what it accepted to the device format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "platform/file_stream.h"
#include "platform/sdl/audio_mixer.h"
#include "platform/sound_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setAssetFolder(fuzzFolder());
    writeFuzzFile("sound.wav", data, size);
    SoundEffect sound;
    if (!sound.load("sound.wav")) return 0;
    std::vector<int16_t> converted;
    for (const int rate : {44100, 8000}) sdl::convertWave(sound.format, sound.data.get(), sound.length, rate, converted);
    return 0;
}
