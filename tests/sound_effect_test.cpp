// Sound effects: the 44-byte header and the samples behind it, missing and short files, the four
// sounds of the game, and the volume every playback carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/sound_effect.h"
#include "game_test_fixtures.h"

namespace {

// Each test starts from a reset headless platform and loads assets from its own empty temporary
// folder, so load() sees only the files that test writes. soundVolume is shared global state that
// the tests change, so TearDown puts it back to the default before the next test.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset({});
        folder = temp.path;
        setAssetFolder(folder);
    }
    void TearDown() override { soundVolume = kDefaultSoundVolume; }

    fixtures::TempFolder temp;
    std::string folder;
};

TEST_F(SoundTest, VolumeFromPercent) {
    struct Case {
        uint32_t percent, volume;
    };
    // Each expected value matches 0xFFFF × percent / 100, rounded down and placed in both 16-bit
    // halves. For example, 1% gives 655 = 0x028F, 50% gives 32767 = 0x7FFF, and 99% gives 64879 =
    // 0xFD6F.
    const Case cases[] = {{50, 0x7FFF7FFF}, {100, 0xFFFFFFFF}, {0, 0}, {1, 0x028F028F}, {99, 0xFD6FFD6F}};
    for (const Case& c : cases) EXPECT_EQ(volumeFromPercent(c.percent), c.volume) << c.percent;
    EXPECT_EQ(kDefaultSoundVolume, volumeFromPercent(50));
}

TEST_F(SoundTest, PlaybackCarriesTheCurrentVolume) {
    // writeWave builds a 44-byte header for 22,050 Hz mono 16-bit, followed by these four sample
    // bytes.
    fixtures::writeWave(folder + "/glue.wav", {1, 2, 3, 4});
    SoundEffect glue;
    ASSERT_TRUE(glue.load("glue.wav"));
    // The volume is changed after load(), so each expectation shows that play() reads soundVolume
    // when it is called, not when the sound was loaded.
    for (const uint32_t percent : {50u, 100u, 0u}) {
        soundVolume = volumeFromPercent(percent);
        EXPECT_TRUE(glue.play());
        EXPECT_EQ(headless::lastSoundVolume(), soundVolume);
        // The log names the sound by its file name without the ".wav" extension.
        EXPECT_EQ(headless::log().back(), "sound glue");
    }
}

TEST_F(SoundTest, HeaderFieldsAndSamplesToTheEndOfTheFile) {
    const std::vector<uint8_t> samples = {10, 20, 30, 40, 50, 60};
    fixtures::writeWave(folder + "/click.wav", samples);
    SoundEffect click;
    ASSERT_TRUE(click.load("click.wav"));
    EXPECT_EQ(click.format.formatTag, 1);
    EXPECT_EQ(click.format.channels, 1);
    EXPECT_EQ(click.format.samplesPerSecond, 22050u);
    EXPECT_EQ(click.format.averageBytesPerSecond, 44100u);
    EXPECT_EQ(click.format.blockAlign, 2);
    EXPECT_EQ(click.format.bitsPerSample, 16);
    EXPECT_EQ(click.format.extraSize, 0);
    // The length counts every byte after the 44-byte header.
    ASSERT_EQ(click.length, samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), click.data.get()));
}

// The stored data length is not read: a longer header (here an 18-byte format chunk and a "fact"
// chunk) is played from byte 44 on, its remainder included.
TEST_F(SoundTest, LongerHeaderIsPlayedFromByte44) {
    std::vector<uint8_t> file(44, 0);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i);
    // These sixteen little-endian bytes go at offset 20, where the format fields of a 44-byte
    // header lie. Bytes 0–43 otherwise hold their own index, not the RIFF and WAVE tags, and the
    // file still loads, so only these format fields are checked.
    const uint8_t format[16] = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};  // 22,050 Hz mono, 16 bits
    std::copy(format, format + 16, file.begin() + 20);
    const std::vector<uint8_t> rest = {'f', 'a', 'c', 't', 4, 0, 0, 0, 9, 9, 9, 9, 'd', 'a', 't', 'a', 2, 0, 0, 0, 7, 7};
    file.insert(file.end(), rest.begin(), rest.end());
    fixtures::writeFile(folder + "/slide.wav", file);
    SoundEffect slide;
    ASSERT_TRUE(slide.load("slide.wav"));
    // The length is all 22 bytes after byte 44, including the "fact" chunk and the "data" chunk
    // header.
    ASSERT_EQ(slide.length, rest.size());
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), slide.data.get()));
}

TEST_F(SoundTest, MissingShortEmptyAndUnplayableFiles) {
    // 43 bytes is one short of the header.
    fixtures::writeFile(folder + "/short.wav", std::vector<uint8_t>(43, 1));
    fixtures::writeWave(folder + "/header_only.wav", {});
    // With every byte set to 1, the format tag reads 0x0101, which is refused.
    fixtures::writeFile(folder + "/garbage_header.wav", std::vector<uint8_t>(44, 1));
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"missing.wav", false}, {"short.wav", false}, {"header_only.wav", true},
                          {"garbage_header.wav", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset({});
        SoundEffect sound;
        EXPECT_EQ(sound.load(c.name), c.loads);
        // The length is zero even when the load succeeds, because a header-only file carries no
        // samples.
        EXPECT_EQ(sound.length, 0u);
        EXPECT_FALSE(sound.play());  // an empty sound plays nothing
        EXPECT_TRUE(headless::log().empty());
    }
}

TEST_F(SoundTest, AllFourSoundsLoadInIndexOrder) {
    fixtures::writeGameSounds(folder);
    // Without slide.wav, that slot stays empty and plays nothing, so the log shows only the other
    // three sounds in index order.
    std::remove((folder + "/slide.wav").c_str());
    SoundEffect sounds[kSoundCount];
    loadAllSounds(sounds);
    for (const SoundEffect& s : sounds) s.play();
    const std::vector<std::string> expected = {"sound click", "sound glue", "sound complete"};
    EXPECT_EQ(headless::log(), expected);
}

// The header decides at load whether the wave output could ever play the sound; a refused sound stays
// empty, as a missing file does, so that no playback has to convert it.
TEST_F(SoundTest, FormatsTheOutputCannotPlayAreRefusedAtLoad) {
    struct Case {
        const char* what;
        uint16_t tag, channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t sampleBytes;
        bool loads;
    };
    // The load accepts rates from 8,000 to 192,000 Hz and refuses 7,999 and 192,001. The 24-bit
    // stereo case uses 60 bytes so the samples are whole 6-byte frames. The within-cap case
    // becomes 4,194,304 frames × 4 bytes = 16 MB of output.
    const Case cases[] = {
        {"8-bit mono", 1, 1, 8000, 8, 64, true},
        {"16-bit stereo", 1, 2, 44100, 16, 64, true},
        {"24-bit stereo", 1, 2, 48000, 24, 60, true},
        {"32-bit mono", 1, 1, 96000, 32, 64, true},
        {"float stereo", 3, 2, 192000, 32, 64, true},
        {"8 Hz", 1, 1, 8, 16, 64, false},
        {"1 Hz", 1, 1, 1, 8, 64, false},
        {"0 Hz", 1, 1, 0, 16, 64, false},
        {"7,999 Hz", 1, 1, 7999, 16, 64, false},
        {"192,001 Hz", 1, 1, 192001, 16, 64, false},
        {"no channels", 1, 0, 22050, 16, 64, false},
        {"three channels", 1, 3, 22050, 16, 64, false},
        {"4-bit", 1, 1, 22050, 4, 64, false},
        {"64-bit float", 3, 1, 22050, 64, 64, false},
        {"ADPCM", 2, 1, 22050, 4, 64, false},
        // 4 MB at 8,000 Hz mono become 88 MB of 16-bit stereo at 44,100 Hz.
        {"conversion over the cap", 1, 1, 8000, 8, 4u << 20, false},
        {"conversion within the cap", 1, 1, 44100, 16, 8u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0};
        fixtures::putLE16(file, c.tag);
        fixtures::putLE16(file, c.channels);
        fixtures::putLE32(file, c.rate);
        fixtures::putLE32(file, c.rate * c.channels * c.bits / 8);
        fixtures::putLE16(file, static_cast<uint16_t>(c.channels * c.bits / 8));
        fixtures::putLE16(file, c.bits);
        // The stored data length is zero; load takes the length from the file size instead.
        file.insert(file.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});
        file.resize(file.size() + c.sampleBytes, 0x40);
        fixtures::writeFile(folder + "/click.wav", file);
        headless::reset({});
        SoundEffect click;
        EXPECT_EQ(click.load("click.wav"), c.loads);
        EXPECT_EQ(click.length, c.loads ? c.sampleBytes : 0u);
        // play() succeeds exactly when the load did, so a refused sound behaves like a missing
        // file.
        EXPECT_EQ(click.play(), c.loads);
    }
}

}  // namespace
