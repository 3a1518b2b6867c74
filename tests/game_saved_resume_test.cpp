// Resuming the saved game: the start-up question and its answers, a completed or missing puzzle, damaged
// files, and a save interrupted at each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/puzzle_board.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "game_test_fixtures.h"
#include "saved_game_fixtures.h"

namespace {

using namespace fixtures;

// A completed board's save writes only four zero bytes. The damaged-files test below reads the
// piece count at offset 0, so these bytes are a count of zero, which load treats as no puzzle: no
// question is asked and the board stays inactive.
TEST_F(SavedGameTest, CompletedPuzzleWritesTheEmptyRecordAndIsNotOffered) {
    PuzzleBoard board;
    newGame(board, kStyleCurly, false);
    board.completed = true;
    ASSERT_TRUE(board.save());
    EXPECT_EQ(readAll(savePath), (std::vector<uint8_t>{0, 0, 0, 0}));
    PuzzleBoard next;
    EXPECT_FALSE(load(next));
    EXPECT_EQ(countLog("message"), 0u);
    EXPECT_FALSE(next.active);
}

TEST_F(SavedGameTest, InactiveBoardWritesNothing) {
    PuzzleBoard board;
    // A board that was never given a game is inactive, so save returns false and no file appears.
    EXPECT_FALSE(board.save());
    EXPECT_FALSE(std::filesystem::exists(savePath));
}

TEST_F(SavedGameTest, NoKeepsTheFileAndAMissingPictureIsReported) {
    PuzzleBoard board;
    newGame(board, kStyleClassic, true);
    ASSERT_TRUE(board.save());
    const std::vector<uint8_t> saved = readAll(savePath);

    PuzzleBoard declined;
    // The scripted "answer no" is logged with the question. Declining leaves the board inactive
    // and the saved file byte for byte as it was.
    EXPECT_FALSE(load(declined, "answer no"));
    EXPECT_EQ(countLog(std::string(kQuestion) + " -> no"), 1u);
    EXPECT_FALSE(declined.active);
    EXPECT_EQ(readAll(savePath), saved);


    // Removing the picture leaves a valid save whose image is gone. The reset clears the log, so
    // the count below sees only this load's one error message, and the file is still kept
    // unchanged.
    std::filesystem::remove(picturePath);
    headless::reset({});
    PuzzleBoard orphan;
    EXPECT_FALSE(load(orphan));
    EXPECT_EQ(countLog("message \"Image file for the saved puzzle was not found, starting a new game\" \"error\" -> ok"),
              1u);
    EXPECT_FALSE(orphan.active);
    EXPECT_EQ(readAll(savePath), saved);
}

// Asked nothing, the player keeps the puzzle: a question the desktop could not show resumes it, and the
// next save writes the same puzzle again.
TEST_F(SavedGameTest, AQuestionThatCouldNotBeShownResumesThePuzzle) {
    PuzzleBoard board;
    newGame(board, kStyleCurly, true);
    play(board);
    ASSERT_TRUE(board.save());
    const std::vector<uint8_t> saved = readAll(savePath);

    PuzzleBoard resumed;
    // An unshown question still counts as keeping the puzzle, so load returns true and activates
    // the board.
    EXPECT_TRUE(load(resumed, "answer unshown"));
    EXPECT_EQ(countLog(std::string(kQuestion) + " -> unshown"), 1u);
    EXPECT_TRUE(resumed.active);
    // Saving the resumed board must give the same bytes, so load has restored everything that save
    // writes, including the state that play changed.
    ASSERT_TRUE(resumed.save());
    EXPECT_EQ(readAll(savePath), saved);
}

// At start-up the app offers the saved puzzle: a resumed one opens the game screen at once, and its
// rotation setting decides whether the rotate key turns pieces; a declined one leaves the intro showing.
TEST_F(SavedGameTest, TheAppResumesWithTheSavedRotation) {
    struct Case {
        const char* answer;
        bool rotation;
        int32_t screen;
        bool turns;
    };
    // In the third case the rotation was saved as on, yet the key does not turn pieces, because
    // the puzzle was declined and the intro is showing.
    const Case cases[] = {{"answer yes", true, kScreenGame, true},
                          {"answer yes", false, kScreenGame, false},
                          {"answer no", true, kScreenIntro, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " rotation " << c.rotation);
        PuzzleBoard board;
        newGame(board, kStyleRectangular, c.rotation);
        ASSERT_TRUE(board.save());
        // Each case starts from a fresh log and script and points the data folder at the saved
        // game. Both folders are set back afterwards, because the fixture's later steps expect the
        // asset folder to be the temporary one.
        headless::reset({});
        std::string error;
        ASSERT_TRUE(headless::loadScript({c.answer}, error)) << error;
        setAssetFolder(kAssetFolder);
        setDataFolder(temp.path);
        auto app = std::make_unique<App>();
        EXPECT_EQ(app->run(), 0);
        EXPECT_EQ(countLog(kQuestion), 1u);
        EXPECT_EQ(app->screenState, c.screen);
        EXPECT_EQ(app->gameMenu.rotationEnabled, c.turns);
        setDataFolder("");
        setAssetFolder(temp.path);
    }
}

// Every damaged file is no saved puzzle: no question, no crash, the file as it was.
TEST_F(SavedGameTest, DamagedFilesAreNotOffered) {
    // Both styles are covered because only the non-fancy file carries the block of 12 plus 4 * 9 *
    // 4 bytes after the path. That block moves where the piece records start.
    for (const uint8_t style : {kStyleRectangular, kStyleFancy}) {
        PuzzleBoard board;
        newGame(board, style, true);
        play(board);
        ASSERT_TRUE(board.save());
        const std::vector<uint8_t> good = readAll(savePath);
        const bool fancy = style == kStyleFancy;
        const uint32_t pathBytes = loadLE32(&good[9]);
        // The path length sits at 9 and the path starts at 13. For example, a 20-byte path puts
        // the records at 13 + 20 + 156 = 189 in a non-fancy file, and at 33 in a fancy one. The
        // draw order fills the last 4 * count bytes.
        const size_t records = 13 + pathBytes + (fancy ? 0 : 12 + 4 * 9 * 4);
        const uint32_t count = loadLE32(&good[0]);
        const size_t order = good.size() - 4 * count;

        struct Damage {
            std::string name;
            std::function<void(std::vector<uint8_t>&)> apply;
        };
        // Each damage changes one field and nothing else: the style flags at 4, the path length,
        // the count, piece 0's group and neighbour fields, or the draw order's first entries.
        std::vector<Damage> damages = {
            {"no style", [](std::vector<uint8_t>& f) { f[4] = 16; }},
            {"two styles", [](std::vector<uint8_t>& f) { f[4] = 3; }},
            {"unknown flag", [](std::vector<uint8_t>& f) { f[4] |= 32; }},
            {"huge path", [](std::vector<uint8_t>& f) { storeLE32(&f[9], 0x7FFFFFFE); }},
            {"odd path", [](std::vector<uint8_t>& f) { storeLE32(&f[9], loadLE32(&f[9]) + 1); }},
            {"no path", [](std::vector<uint8_t>& f) { storeLE32(&f[9], 0); }},
            {"257 pieces", [](std::vector<uint8_t>& f) { storeLE32(&f[0], 257); }},
            {"group out of range", [records, count](std::vector<uint8_t>& f) { storeLE32(&f[records], count); }},
            {"leader of another group", [records](std::vector<uint8_t>& f) { storeLE32(&f[records], 1); }},
            {"too many neighbours", [records, count](std::vector<uint8_t>& f) { storeLE32(&f[records + 6], count + 1); }},
            {"neighbour out of range", [records, count](std::vector<uint8_t>& f) { f[records + 10] = static_cast<uint8_t>(count); }},
            {"draw order out of range", [order, count](std::vector<uint8_t>& f) { storeLE32(&f[order], count); }},
            {"draw order twice", [order](std::vector<uint8_t>& f) { storeLE32(&f[order + 4], loadLE32(&f[order])); }},
            {"trailing byte", [](std::vector<uint8_t>& f) { f.push_back(0); }},
        };
        // Damage to the point data is possible only where that block exists, so these two cases
        // are added for the non-fancy style alone.
        if (!fancy) {
            damages.push_back({"points per piece", [pathBytes](std::vector<uint8_t>& f) { storeLE32(&f[13 + pathBytes + 8], 37); }});
            damages.push_back({"point far outside", [pathBytes](std::vector<uint8_t>& f) { storeLE16(&f[13 + pathBytes + 12], 0x7000); }});
        }
        // Every truncation is tried, from an empty file to one byte short, so a read that ends
        // inside any field must fail on its own.
        for (size_t cut = 0; cut < good.size(); ++cut)
            damages.push_back({"cut at " + std::to_string(cut), [cut](std::vector<uint8_t>& f) { f.resize(cut); }});

        for (const Damage& d : damages) {
            SCOPED_TRACE(std::to_string(style) + " " + d.name);
            std::vector<uint8_t> file = good;
            d.apply(file);
            ASSERT_TRUE(fixtures::writeFile(savePath, file));
            headless::reset({});
            PuzzleBoard loaded;
            // A failed load must show no message, leave the board inactive and leave the file
            // untouched.
            ASSERT_FALSE(load(loaded));
            EXPECT_EQ(countLog("message"), 0u);
            EXPECT_FALSE(loaded.active);
            EXPECT_EQ(readAll(savePath), file);
        }
    }
}

TEST_F(SavedGameTest, InterruptedSaveLeavesThePreviousFileWhole) {
    PuzzleBoard first;
    newGame(first, kStyleClassic, false);
    ASSERT_TRUE(first.save());
    const std::vector<uint8_t> previous = readAll(savePath);
    PuzzleBoard second;
    newGame(second, kStyleFancy, true);
    // A failure is injected at each step of replacing the file in turn. Every save must then fail,
    // and the previous file must read back whole.
    for (const ReplaceStep step : kEveryReplaceStep) {
        injectReplaceFailure(step);
        EXPECT_FALSE(second.save()) << static_cast<int>(step);
        EXPECT_EQ(readAll(savePath), previous) << static_cast<int>(step);
    }
    // Injection is switched off so that later tests save normally. The folder must then still hold
    // just two entries, so none of the failed attempts left anything behind.
    injectReplaceFailure(ReplaceStep::None);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), std::filesystem::directory_iterator()), 2);
}

}  // namespace
