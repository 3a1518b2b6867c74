// The assists file: every assist round trips, and a damaged file means every assist off and is left as
// it is until the player changes one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "saved_game_fixtures.h"
#include "ui/assist_settings.h"

namespace {

class AssistSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { setDataFolder(temp.path + "/"); }
    void TearDown() override { setDataFolder(""); }
    std::string path() const { return temp.path + "/assists.dat"; }
    fixtures::TempFolder temp{"assists"};
};

TEST_F(AssistSettingsTest, EveryAssistIsOffUntilSwitchedOnAndThenKept) {
    AssistSettings assists;
    assists.load();
    EXPECT_EQ(assists.flags, 0);
    const uint8_t cases[] = {kAssistKeepInSight, kAssistOutlines, kAssistKeepInSight | kAssistOutlines, 0};
    for (const uint8_t flags : cases) {
        assists.flags = flags;
        ASSERT_TRUE(assists.save());
        AssistSettings read;
        read.load();
        EXPECT_EQ(read.flags, flags);
    }
}

// Files written while "join every fit" was an assist: they load with the other assists as they were,
// and the next save leaves the old flag out.
TEST_F(AssistSettingsTest, AFileFromWhenJoiningEveryFitWasAnAssistStillLoads) {
    const struct {
        uint8_t stored;
        uint8_t loaded;
    } cases[] = {
        {kAssistFormerJoinEveryFit, 0},
        {kAssistFormerJoinEveryFit | kAssistOutlines, kAssistOutlines},
        {kAssistFormerJoinEveryFit | kAssistKeepInSight | kAssistOutlines, kAssistKeepInSight | kAssistOutlines},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fixtures::writeFile(path(), {'T', 'V', 'A', 'S', 1, c.stored}));
        AssistSettings assists;
        assists.load();
        EXPECT_EQ(assists.flags, c.loaded) << int(c.stored);
        ASSERT_TRUE(assists.save());
        EXPECT_EQ(fixtures::readAll(path()), (std::vector<uint8_t>{'T', 'V', 'A', 'S', 1, c.loaded}));
    }
}

TEST_F(AssistSettingsTest, ADamagedFileTurnsEveryAssistOffAndIsLeftAsItIs) {
    const std::vector<uint8_t> cases[] = {
        {},
        {'T', 'V', 'A', 'S', 1},
        {'T', 'V', 'A', 'S', 1, 1, 0},
        {'T', 'V', 'A', 'X', 1, 1},
        {'T', 'V', 'A', 'S', 2, 1},
        {'T', 'V', 'A', 'S', 1, 8},
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        ASSERT_TRUE(fixtures::writeFile(path(), bytes));
        AssistSettings assists;
        assists.flags = kAssistOutlines;
        assists.load();
        EXPECT_EQ(assists.flags, 0) << bytes.size();
        EXPECT_EQ(fixtures::readAll(path()), bytes);
    }
}

}  // namespace
