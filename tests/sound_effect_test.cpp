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
    const Case cases[] = {{50, 0x7FFF7FFF}, {100, 0xFFFFFFFF}, {0, 0}, {1, 0x028F028F}, {99, 0xFD6FFD6F}};
    for (const Case& c : cases) EXPECT_EQ(volumeFromPercent(c.percent), c.volume) << c.percent;
    EXPECT_EQ(kDefaultSoundVolume, volumeFromPercent(50));
}

TEST_F(SoundTest, PlaybackCarriesTheCurrentVolume) {
    fixtures::writeWave(folder + "/glue.wav", {1, 2, 3, 4});
    SoundEffect glue;
    ASSERT_TRUE(glue.load("glue.wav"));
    for (const uint32_t percent : {50u, 100u, 0u}) {
        soundVolume = volumeFromPercent(percent);
        EXPECT_TRUE(glue.play());
        EXPECT_EQ(headless::lastSoundVolume(), soundVolume);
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
    ASSERT_EQ(click.length, samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), click.data));
}

// The stored data length is not read: a longer header (here an 18-byte format chunk and a "fact"
// chunk) is played from byte 44 on, its remainder included.
TEST_F(SoundTest, LongerHeaderIsPlayedFromByte44) {
    std::vector<uint8_t> file(44, 0);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i);
    file[20] = 1;
    file[21] = 0;
    const std::vector<uint8_t> rest = {'f', 'a', 'c', 't', 4, 0, 0, 0, 9, 9, 9, 9, 'd', 'a', 't', 'a', 2, 0, 0, 0, 7, 7};
    file.insert(file.end(), rest.begin(), rest.end());
    fixtures::writeFile(folder + "/slide.wav", file);
    SoundEffect slide;
    ASSERT_TRUE(slide.load("slide.wav"));
    ASSERT_EQ(slide.length, rest.size());
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), slide.data));
}

TEST_F(SoundTest, MissingShortAndEmptyFiles) {
    fixtures::writeFile(folder + "/short.wav", std::vector<uint8_t>(43, 1));
    fixtures::writeFile(folder + "/header_only.wav", std::vector<uint8_t>(44, 1));
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"missing.wav", false}, {"short.wav", false}, {"header_only.wav", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset({});
        SoundEffect sound;
        EXPECT_EQ(sound.load(c.name), c.loads);
        EXPECT_EQ(sound.length, 0u);
        EXPECT_FALSE(sound.play());  // an empty sound plays nothing
        EXPECT_TRUE(headless::log().empty());
        sound.release();
        sound.release();
    }
}

TEST_F(SoundTest, AllFourSoundsLoadInIndexOrder) {
    fixtures::writeGameSounds(folder);
    std::remove((folder + "/slide.wav").c_str());
    SoundEffect sounds[kSoundCount];
    loadAllSounds(sounds);
    for (const SoundEffect& s : sounds) s.play();
    const std::vector<std::string> expected = {"sound click", "sound glue", "sound complete"};
    EXPECT_EQ(headless::log(), expected);
}

}  // namespace
