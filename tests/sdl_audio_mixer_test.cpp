// The SDL mixer's conversion of every wave format to 16-bit stereo at the device rate, its refusals, and
// a wave device that cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/audio_mixer.h"
#include "platform/sound_effect.h"

namespace {

os::WaveFormat waveFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    os::WaveFormat f;
    f.formatTag = tag;
    f.channels = channels;
    f.samplesPerSecond = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.averageBytesPerSecond = rate * f.blockAlign;
    return f;
}

// At the output rate every format comes out sample for sample: a mono sample fills both channels.
TEST(SdlAudioMixer, EveryPcmFormatConvertsToSixteenBitStereo) {
    const float half = 0.5f;
    uint8_t floatBytes[4];
    std::memcpy(floatBytes, &half, 4);
    struct Case {
        const char* what;
        os::WaveFormat format;
        std::vector<uint8_t> frame;
        int16_t left, right;
    };
    const Case cases[] = {
        {"8-bit mono", waveFormat(1, 1, 44100, 8), {0xC0}, 0x4000, 0x4000},
        {"16-bit stereo", waveFormat(1, 2, 44100, 16), {0x34, 0x12, 0xCC, 0xED}, 0x1234, -0x1234},
        {"24-bit stereo", waveFormat(1, 2, 44100, 24), {0x56, 0x34, 0x12, 0x00, 0x00, 0xC0}, 0x1234, -0x4000},
        {"32-bit mono", waveFormat(1, 1, 44100, 32), {0x78, 0x56, 0x34, 0x12}, 0x1234, 0x1234},
        {"float mono", waveFormat(3, 1, 44100, 32), {floatBytes[0], floatBytes[1], floatBytes[2], floatBytes[3]},
         16383, 16383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> samples;
        for (int i = 0; i < 64; ++i) samples.insert(samples.end(), c.frame.begin(), c.frame.end());
        std::vector<int16_t> out;
        ASSERT_TRUE(sdl::convertWave(c.format, samples.data(), static_cast<uint32_t>(samples.size()), 44100, out));
        ASSERT_EQ(out.size(), 128u);
        EXPECT_NEAR(out[10], c.left, 1);
        EXPECT_NEAR(out[11], c.right, 1);
    }
}

// A header with a tiny rate once made the mixer size its buffer far beyond memory and overflow the
// length SDL counts in; such sounds, and those whose conversion would pass the cap, are refused.
TEST(SdlAudioMixer, RatesChannelsAndSizesBeyondTheLimitsAreRefused) {
    std::vector<uint8_t> samples(4096, 0x40);
    struct Case {
        const char* what;
        os::WaveFormat format;
        uint32_t length;
        int outputRate;
        bool converts;
    };
    const Case cases[] = {
        {"8 Hz", waveFormat(1, 1, 8, 16), 4096, 44100, false},
        {"1 Hz", waveFormat(1, 1, 1, 8), 4096, 44100, false},
        {"8,000 Hz", waveFormat(1, 1, 8000, 16), 4096, 44100, true},
        {"192,000 Hz", waveFormat(1, 2, 192000, 16), 4096, 44100, true},
        {"200,000 Hz", waveFormat(1, 2, 200000, 16), 4096, 44100, false},
        {"six channels", waveFormat(1, 6, 44100, 16), 4096, 44100, false},
        {"no channels", waveFormat(1, 0, 44100, 16), 4096, 44100, false},
        {"12 bits", waveFormat(1, 1, 44100, 12), 4096, 44100, false},
        {"unknown tag", waveFormat(0x55, 1, 44100, 16), 4096, 44100, false},
        {"device at 0 Hz", waveFormat(1, 1, 44100, 16), 4096, 0, false},
        // Refused from the header alone, before a byte of the samples is read.
        {"conversion over the cap", waveFormat(1, 1, 8000, 8), 0xFFFFFFFFu, 44100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> out = {1};
        EXPECT_EQ(sdl::convertWave(c.format, samples.data(), c.length, c.outputRate, out), c.converts);
        EXPECT_EQ(out.empty(), !c.converts);
    }
}

TEST(SdlAudioMixer, NoWaveDeviceDropsEveryPlaybackSilently) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::vector<uint8_t> samples(256, 0x40);
    const os::WaveFormat format = waveFormat(1, 1, 22050, 16);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(sdl::playSound(format, samples.data(), static_cast<uint32_t>(samples.size()), 0x7FFF7FFF));
    sdl::closeAudio();
}

}  // namespace

// The intro starts clicks together; at full volume their sum passes full scale. The block is turned down
// as a whole instead of flattening its peaks at ±32767, and a sum within full scale is the samples as
// they are.
TEST(SdlAudioMixer, ASumPastFullScaleIsTurnedDownNotClipped) {
    struct Case {
        const char* what;
        int32_t peak;  // of the sum
    };
    const Case cases[] = {{"one click", 18022}, {"two clicks together", 36044}, {"four", 72088}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> sum;
        for (int i = 0; i < 64; ++i) sum.push_back(c.peak * (i % 8 - 4) / 4);
        std::vector<int16_t> out(sum.size());
        sdl::writeMix(sum.data(), sum.size(), out.data());
        int atFullScale = 0;
        for (size_t i = 0; i < sum.size(); ++i) {
            atFullScale += out[i] <= -32767 || out[i] >= 32767;
            const int64_t expected = c.peak <= 32767 ? sum[i] : int64_t{sum[i]} * 32767 / c.peak;
            EXPECT_NEAR(out[i], expected, 1) << i;
        }
        EXPECT_LE(atFullScale, 8);  // only the peaks themselves reach it
    }
}
