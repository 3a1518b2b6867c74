// The records file and the clock file beside the saved game: round trips, what a finish changes, and
// damaged or stale files read as nothing and left exactly as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clock_file.h"
#include "game/play_records.h"
#include "saved_game_fixtures.h"

namespace {

class RecordsTest : public fixtures::SavedGameTest {
protected:
    std::string recordsPath() const { return temp.path + "/records"; }
};

const RecordKey kCats{"cats.bmp", 2, 16, false};
const RecordKey kCatsTurned{"cats.bmp", 2, 16, true};
const RecordKey kOwn{"/home/ana/Pictures/Ñandú.jpg", 8, 34, true};

TEST_F(RecordsTest, AFinishIsKeptAndComparedWithTheRecord) {
    PlayRecords records;
    records.load();
    EXPECT_FALSE(records.damaged);
    EXPECT_TRUE(records.entries.empty());
    struct Case {
        RecordKey key;
        uint32_t time, moves;
        uint8_t expected;
    };
    const Case cases[] = {
        {kCats, 90000, 40, kFirstFinish},
        {kCatsTurned, 200000, 70, kFirstFinish},  // rotation makes another record
        {kCats, 95000, 41, 0},
        {kCats, 80000, 45, kNewBestTime},
        {kCats, 85000, 30, kNewFewestMoves},
        {kCats, 70000, 20, kNewBestTime | kNewFewestMoves},
        {kCats, 70000, 20, 0},  // a tie is no new record
        {kOwn, 1, 1, kFirstFinish},
    };
    for (const Case& c : cases) EXPECT_EQ(records.enter(c.key, c.time, c.moves), c.expected) << c.key.picture;
    ASSERT_TRUE(records.save());

    PlayRecords read;
    read.load();
    ASSERT_FALSE(read.damaged);
    ASSERT_EQ(read.entries.size(), 3u);
    const PlayRecord* cats = read.find(kCats);
    ASSERT_NE(cats, nullptr);
    EXPECT_EQ(cats->bestTime, 70000u);
    EXPECT_EQ(cats->fewestMoves, 20u);
    ASSERT_NE(read.find(kOwn), nullptr);
    EXPECT_EQ(read.find(kCatsTurned)->bestTime, 200000u);
    EXPECT_EQ(read.find(RecordKey{"cats.bmp", 2, 20, false}), nullptr);
    EXPECT_EQ(read.serialise(), records.serialise());
}

TEST_F(RecordsTest, ADamagedFileMeansNoRecordsAndIsLeftAsItIs) {
    PlayRecords good;
    good.enter(kCats, 1000, 10);
    good.enter(kOwn, 2000, 20);
    const std::vector<uint8_t> whole = good.serialise();
    const auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = whole;
        bytes[at] = value;
        return bytes;
    };
    const size_t firstStyle = 4 + 1 + 4 + 2 + kCats.picture.size();
    std::vector<uint8_t> duplicate = whole;
    duplicate[5] = 3;  // three entries: the first again
    duplicate.insert(duplicate.end(), whole.begin() + 9, whole.begin() + 9 + 2 + 8 + 1 + 2 + 1 + 8);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"another magic", with(0, 'X')},
        {"a later version", with(4, 2)},
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"a byte too many", [&] { auto b = whole; b.push_back(0); return b; }()},
        {"more entries than bytes", with(8, 0x40)},
        {"a style that is none", with(firstStyle, 3)},
        {"a piece count of one", with(firstStyle + 1, 1)},
        {"a rotation of two", with(firstStyle + 3, 2)},
        {"an empty name", with(9, 0)},
        {"the same puzzle twice", duplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fixtures::writeFile(recordsPath(), c.bytes));
        PlayRecords records;
        testing::internal::CaptureStderr();
        records.load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(records.damaged);
        EXPECT_TRUE(records.entries.empty());
        EXPECT_NE(said.find(recordsPath()), std::string::npos) << said;
        // A finish is compared with nothing and the file is not written over.
        EXPECT_EQ(records.enter(kCats, 500, 5), kFirstFinish);
        EXPECT_FALSE(records.save());
        EXPECT_EQ(fixtures::readAll(recordsPath()), c.bytes);
    }
    // The unchanged bytes read back.
    ASSERT_TRUE(fixtures::writeFile(recordsPath(), whole));
    PlayRecords records;
    records.load();
    EXPECT_FALSE(records.damaged);
    EXPECT_EQ(records.entries.size(), 2u);
}

TEST_F(RecordsTest, TheClockBelongsToTheSavedGameItWasWrittenWith) {
    PuzzleBoard board;
    newGame(board, kStyleClassic, true, 4, 4);
    uint32_t elapsed = 7, moves = 7;
    EXPECT_FALSE(loadClockFile(elapsed, moves));  // neither file yet
    ASSERT_TRUE(board.save());
    EXPECT_FALSE(loadClockFile(elapsed, moves));  // no clock yet
    ASSERT_TRUE(saveClockFile(654321, 77));
    ASSERT_TRUE(loadClockFile(elapsed, moves));
    EXPECT_EQ(elapsed, 654321u);
    EXPECT_EQ(moves, 77u);
    const std::vector<uint8_t> clock = fixtures::readAll(temp.path + "/puzzle_clock");

    // The puzzle saved again after play: the old clock is not its own.
    play(board);
    ASSERT_TRUE(board.save());
    elapsed = moves = 7;
    EXPECT_FALSE(loadClockFile(elapsed, moves));
    EXPECT_EQ(elapsed, 7u);
    EXPECT_EQ(moves, 7u);
    EXPECT_EQ(fixtures::readAll(temp.path + "/puzzle_clock"), clock);

    // A clock cut short or with another magic is no clock.
    ASSERT_TRUE(saveClockFile(1, 2));
    std::vector<uint8_t> bytes = fixtures::readAll(temp.path + "/puzzle_clock");
    for (const size_t keep : {size_t{0}, size_t{4}, bytes.size() - 1}) {
        ASSERT_TRUE(fixtures::writeFile(temp.path + "/puzzle_clock", std::vector<uint8_t>(bytes.begin(), bytes.begin() + keep)));
        EXPECT_FALSE(loadClockFile(elapsed, moves)) << keep;
    }
    bytes[0] = 'X';
    ASSERT_TRUE(fixtures::writeFile(temp.path + "/puzzle_clock", bytes));
    EXPECT_FALSE(loadClockFile(elapsed, moves));
}

}  // namespace
