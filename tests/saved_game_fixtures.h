// What the saved game tests share: a picture whose colours give each pixel's place, whole files read
// back, the log's lines counted by their start, the start-up question, and a board on the shipped figures
// that saves into a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "game_test_fixtures.h"

namespace fixtures {

inline const std::string kAssetFolder = TAVORINEX_SOURCE_DIR "/assets";

inline uint32_t positionColour(uint32_t x, uint32_t y) { return ((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 0x21; }

inline std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline size_t countLog(const std::string& prefix) {
    const auto& log = headless::log();
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

inline const char* const kQuestion = "message \"Would you like to load the current incomplete puzzle?\" \"Info\"";

class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset({});
        clearRandomScript();
        setAssetFolder(kAssetFolder);
        figures.load();
        setAssetFolder(temp.path);
        savePath = temp.path + "/puzzle_game";
        picturePath = temp.path + "/picture.bmp";
        writeBmp24(picturePath, 200, 280, positionColour);
    }
    void TearDown() override {
        injectReplaceFailure(ReplaceStep::None);
        setAssetFolder("");
    }

    void newGame(PuzzleBoard& board, uint8_t style, bool rotation, uint32_t columns = 3, uint32_t rows = 3) {
        board.figures = &figures;
        seedRandom(12345);
        ASSERT_TRUE(board.newGame(picturePath, style, rotation, true, columns, rows));
    }

    // Joins two pairs of neighbours, turns and moves a few groups, and changes the draw order.
    static void play(PuzzleBoard& board) {
        const auto straighten = [](Piece& p) {
            while (p.rotation != 0) p.turnQuarter();
        };
        for (uint32_t first : {0u, board.pieceCount / 2}) {
            Piece& a = board.pieces[first];
            Piece& b = board.pieces[a.neighbours[0]];
            if (!a.isLeader || !b.isLeader || &a == &b) continue;
            straighten(a);
            straighten(b);
            b.moveBy(a.shiftX - b.shiftX, a.shiftY - b.shiftY);
            ASSERT_TRUE(a.join(b, board.pieces.get(), board.pieceCount, nullptr));
        }
        Piece& last = board.pieces[board.pieceCount - 1];
        if ((board.flags & kRotationOn) != 0 && last.isLeader) last.turnQuarter();
        if (last.isLeader) last.moveByFloat(3.5f, -2.25f);
        Piece** order = board.drawOrder.get();
        std::rotate(order, order + 1, order + board.pieceCount);
    }

    // Offers the saved puzzle as the app does at start-up, into a fresh board, answering the question
    // with `answer`.
    bool load(PuzzleBoard& board, const char* answer = "answer yes") {
        board.figures = &figures;
        std::string error;
        EXPECT_TRUE(headless::loadScript({answer}, error)) << error;
        return offerSavedPuzzle(board);
    }

    FigureMasks figures;
    TempFolder temp{"saved"};
    std::string savePath;
    std::string picturePath;
};

}  // namespace fixtures
