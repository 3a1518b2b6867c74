// The records file and the clock file beside the saved game: round trips, what a finish changes, and
// damaged or stale files read as nothing and left exactly as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/clock_file.h"
#include "game/play_records.h"
#include "player_process.h"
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

// Only a missing records file is no records: one the player may not read, a FIFO or a folder at its
// place is named as damaged and never written over (it was taken as no file, then replaced by the one
// new record). The FIFO is opened without waiting for a writer that never comes.
TEST_F(RecordsTest, AnUnreadableRecordsFileIsNeverWrittenOver) {
    PlayRecords good;
    good.enter(kCats, 1000, 10);
    const std::vector<uint8_t> whole = good.serialise();
    enum class Kind { Unreadable, Fifo, Folder };
    const Kind kinds[] = {Kind::Unreadable, Kind::Fifo, Kind::Folder};
    // The player (not root) must be able to replace files in the folder for the fault to show.
    ASSERT_EQ(chmod(temp.path.c_str(), 0777), 0);
    for (const Kind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::filesystem::remove_all(recordsPath());
        if (kind == Kind::Unreadable) {
            ASSERT_TRUE(fixtures::writeFile(recordsPath(), whole));
            ASSERT_EQ(chmod(recordsPath().c_str(), 0), 0);
        } else if (kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(recordsPath().c_str(), 0600), 0);
        } else {
            ASSERT_TRUE(std::filesystem::create_directory(recordsPath()));
        }
        const int code = fixtures::inPlayerProcess([&] {
            PlayRecords records;
            testing::internal::CaptureStderr();
            records.load();
            const std::string said = testing::internal::GetCapturedStderr();
            if (!records.damaged || said.find(recordsPath()) == std::string::npos) return 1;
            records.enter(kCatsTurned, 500, 5);
            return records.save() ? 2 : 0;
        });
        EXPECT_EQ(code, 0);
        if (kind == Kind::Unreadable) {
            ASSERT_EQ(chmod(recordsPath().c_str(), 0644), 0);
            EXPECT_EQ(fixtures::readAll(recordsPath()), whole);
        }
        if (kind == Kind::Fifo) {
            EXPECT_TRUE(std::filesystem::is_fifo(recordsPath()));
        } else if (kind == Kind::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(recordsPath()));
        }
    }
}

// Keys that differ only in the style, the piece count or the rotation are different puzzles, also for
// the one-pass search for a repeated key; the same key twice is a damaged file.
TEST_F(RecordsTest, KeysDifferingInAnyPartAreNotRepeats) {
    PlayRecords many;
    for (const uint8_t style : {1, 2, 4, 8})
        for (const uint16_t pieces : {2, 16, 256})
            for (const bool rotation : {false, true})
                many.entries.push_back(PlayRecord{RecordKey{"cats.bmp", style, pieces, rotation}, 1, 1});
    many.entries.push_back(PlayRecord{RecordKey{"cats.bm", 1, 2, false}, 1, 1});
    std::vector<uint8_t> bytes = many.serialise();
    PlayRecords read;
    ASSERT_TRUE(read.parse(bytes.data(), bytes.size()));
    EXPECT_EQ(read.entries.size(), many.entries.size());
    many.entries.push_back(many.entries[5]);
    bytes = many.serialise();
    EXPECT_FALSE(read.parse(bytes.data(), bytes.size()));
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
