// The saved game's file: its layout, and the round trip of every style through save and load (pieces,
// masks, pixels, groups, chains and draw order), odd masks and picture names among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "screens/picture_catalogue.h"
#include "game_test_fixtures.h"
#include "saved_game_fixtures.h"

namespace {

using namespace fixtures;

void expectSameBoard(const PuzzleBoard& a, const PuzzleBoard& b) {
    ASSERT_EQ(a.pieceCount, b.pieceCount);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.picturePath, b.picturePath);
    EXPECT_EQ(a.picturePathBytes, b.picturePathBytes);
    EXPECT_EQ(a.pictureWidth, b.pictureWidth);
    EXPECT_EQ(a.pictureHeight, b.pictureHeight);
    EXPECT_TRUE(b.active);
    EXPECT_FALSE(b.completed);
    for (uint32_t i = 0; i < a.pieceCount; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const Piece& p = a.pieces[i];
        const Piece& q = b.pieces[i];
        EXPECT_EQ(p.index, q.index);
        EXPECT_EQ(p.groupId, q.groupId);
        EXPECT_EQ(p.isLeader, q.isLeader);
        EXPECT_EQ(p.isWholeFigure, q.isWholeFigure);
        EXPECT_EQ(p.maskNumber, q.maskNumber);
        EXPECT_EQ(p.rotation, q.rotation);
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.width, q.width);
        EXPECT_EQ(p.height, q.height);
        EXPECT_EQ(p.baseWidth, q.baseWidth);
        EXPECT_EQ(p.baseHeight, q.baseHeight);
        EXPECT_EQ(p.shiftX, q.shiftX);
        EXPECT_EQ(p.shiftY, q.shiftY);
        if (p.isLeader) {
            EXPECT_EQ(p.centreX, q.centreX);
            EXPECT_EQ(p.centreY, q.centreY);
            ASSERT_EQ(p.neighbourCount, q.neighbourCount);
            for (uint32_t k = 0; k < p.neighbourCount; ++k) {
                EXPECT_EQ(p.neighbours[k], q.neighbours[k]);
                EXPECT_EQ(p.neighbourOffsets[k].x, q.neighbourOffsets[k].x);
                EXPECT_EQ(p.neighbourOffsets[k].y, q.neighbourOffsets[k].y);
            }
        }
        if ((a.flags & kStyleFancy) != 0) {
            EXPECT_EQ(p.homeX, q.homeX);
            EXPECT_EQ(p.homeY, q.homeY);
        }
        const size_t size = static_cast<size_t>(p.width) * p.height;
        ASSERT_NE(q.mask, nullptr);
        EXPECT_EQ(std::memcmp(p.mask.get(), q.mask.get(), size), 0) << "mask";
        EXPECT_EQ(std::memcmp(p.pixels.get(), q.pixels.get(), size * 2), 0) << "pixels";
        // Chains: the same pieces follow each other.
        EXPECT_EQ(p.next == nullptr ? -1 : static_cast<int>(p.next->index),
                  q.next == nullptr ? -1 : static_cast<int>(q.next->index));
    }
    for (uint32_t k = 0; k < a.pieceCount; ++k) EXPECT_EQ(a.drawOrder[k]->index, b.drawOrder[k]->index) << k;
}

TEST_F(SavedGameTest, FileLayoutOfThreeByThreeGrids) {
    struct Case {
        uint8_t style;
        uint32_t columnsField, rowsField, perPiece;
    };
    const Case cases[] = {{kStyleRectangular, 3, 3, 4}, {kStyleClassic, 2, 2, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        PuzzleBoard board;
        newGame(board, c.style, false);
        ASSERT_TRUE(board.save());
        const std::vector<uint8_t> file = readAll(savePath);
        const uint32_t pathBytes = loadLE32(&file[9]);
        EXPECT_EQ(loadLE32(&file[0]), 9u);
        EXPECT_EQ(file[4], c.style);
        EXPECT_EQ(loadLE16(&file[5]), 200);
        EXPECT_EQ(loadLE16(&file[7]), 280);
        EXPECT_EQ(pathBytes, (picturePath.size() + 1) * 2);
        EXPECT_EQ(file[13], '/');
        EXPECT_EQ(file[14], 0);
        const size_t cutAt = 13 + pathBytes;
        EXPECT_EQ(loadLE32(&file[cutAt]), c.columnsField);
        EXPECT_EQ(loadLE32(&file[cutAt + 4]), c.rowsField);
        EXPECT_EQ(loadLE32(&file[cutAt + 8]), c.perPiece);
        const size_t cutBytes = 12 + 9 * c.perPiece * 4;
        EXPECT_EQ(cutBytes, c.perPiece == 4 ? 156u : 1344u);
        // Corners list 2 neighbours, edges 3, the middle 4: 24 entries of 9 bytes over nine records of 39.
        const size_t records = 9 * 39 + 24 * 9;
        ASSERT_EQ(file.size(), cutAt + cutBytes + records + 36);
        for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(loadLE32(&file[file.size() - 36 + 4 * k]), k);
    }
}

TEST_F(SavedGameTest, SaveLoadSaveIsByteIdenticalForEveryStyle) {
    for (const uint8_t style : {kStyleRectangular, kStyleClassic, kStyleCurly, kStyleFancy}) {
        for (const bool rotation : {false, true}) {
            SCOPED_TRACE(std::to_string(style) + (rotation ? " turned" : ""));
            PuzzleBoard board;
            newGame(board, style, rotation, 5, 6);
            play(board);
            ASSERT_TRUE(board.save());
            const std::vector<uint8_t> first = readAll(savePath);

            headless::reset({});
            PuzzleBoard loaded;
            ASSERT_TRUE(load(loaded));
            EXPECT_EQ(countLog(kQuestion), 1u);
            expectSameBoard(board, loaded);
            ASSERT_TRUE(loaded.save());
            EXPECT_EQ(readAll(savePath), first);
        }
    }
}

// A fancy picture whose figures do not fit at the right and bottom edges gets plain rectangles there;
// they come back as plain rectangles, not with the shape of the part that shares their mask number.
TEST_F(SavedGameTest, FancyPlainRectanglesKeepTheirFullMasks) {
    setAssetFolder(kAssetFolder);
    for (uint32_t preset = 0; preset < kPresetCount; ++preset) {
        SCOPED_TRACE(kPresetPictures[preset]);
        PuzzleBoard board;
        board.figures = &figures;
        seedRandom(99 + preset);
        ASSERT_TRUE(board.newGame(kPresetPictures[preset], kStyleFancy, false, false, 3, 3));
        uint32_t rectangles = 0;
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& p = board.pieces[i];
            rectangles += !p.isWholeFigure && std::all_of(p.mask.get(), p.mask.get() + p.width * p.height,
                                                          [](uint8_t m) { return m == 255; });
        }
        EXPECT_GT(rectangles, 0u);
        setAssetFolder(temp.path);
        ASSERT_TRUE(board.save());
        headless::reset({});
        PuzzleBoard loaded;
        ASSERT_TRUE(load(loaded));
        expectSameBoard(board, loaded);
        setAssetFolder(kAssetFolder);
    }
}

// A plain rectangle carries its figure's number, which is also the number of some part. Here part 0
// belongs to the small figure 11 and is smaller than the 14 x 30 rectangle that figure 0 leaves at the
// right edge: comparing sizes alone would rebuild that rectangle with the small part's shape.
TEST_F(SavedGameTest, PlainRectangleLargerThanThePartOfItsNumber) {
    const auto shape = [](ShapeMask& m, uint16_t w, uint16_t h, bool squareInside) {
        m.mask = std::make_unique<uint8_t[]>(w * h);
        m.width = w;
        m.height = h;
        for (int i = 0; i < w * h; ++i) m.mask[i] = ((i % w < 10 && i / w < 10) == squareInside) ? 255 : 0;
    };
    FigureMasks small;
    for (int f = 0; f < kFigureCount; ++f) {
        FigureMask& figure = small.figures[f];
        const bool tiny = f == kFigureCount - 1;
        const uint8_t part = static_cast<uint8_t>(tiny ? 0 : f + 1);
        shape(figure.outline, tiny ? 12 : 40, tiny ? 12 : 30, false);
        shape(small.parts[part], tiny ? 12 : 40, tiny ? 12 : 30, true);
        figure.partCount = 1;
        figure.partIndex[0] = part;
    }
    fixtures::writeBmp24(picturePath, 55, 100, positionColour);
    PuzzleBoard board;
    board.figures = &small;
    // Every draw 0: the order starts 1, 0, so figure 0 is the one that does not fit at the edge.
    scriptRandomValues(std::vector<uint32_t>(200, 0).data(), 200);
    ASSERT_TRUE(board.newGame(picturePath, kStyleFancy, false, true, 3, 3));
    clearRandomScript();
    const Piece& edge = board.pieces[2];  // after the first figure and its part
    ASSERT_EQ(edge.baseWidth, 14);
    ASSERT_EQ(edge.baseHeight, 30);
    ASSERT_EQ(edge.maskNumber, 0);
    ASSERT_FALSE(edge.isWholeFigure);
    ASSERT_TRUE(board.save());
    PuzzleBoard loaded;
    loaded.figures = &small;
    std::string error;
    ASSERT_TRUE(headless::loadScript({"answer yes"}, error));
    ASSERT_TRUE(offerSavedPuzzle(loaded));
    expectSameBoard(board, loaded);
}

// A file name that is not UTF-8 is kept byte for byte through the UTF-16 path of the file.
TEST_F(SavedGameTest, PictureNamesThatAreNotUtf8StillResume) {
    picturePath = temp.path + "/caf\xc3\xa9 \xff\xfe.bmp";
    fixtures::writeBmp24(picturePath, 90, 120, positionColour);
    PuzzleBoard board;
    newGame(board, kStyleRectangular, false);
    ASSERT_TRUE(board.save());
    PuzzleBoard loaded;
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(loaded.picturePath, picturePath);
    expectSameBoard(board, loaded);
}

}  // namespace
