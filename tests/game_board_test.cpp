// The puzzle board's new game: decoding and the hint copy, the cut into pieces with their own pixels,
// the progress schedule, turning at random, the spread with its corner rule, the swaps, and the
// failure paths of an unreadable or oversized picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "game/puzzle_board.h"
#include "gfx/display.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "game_test_fixtures.h"

namespace {

// A picture whose every pixel tells where it lies.
uint32_t positionColour(uint32_t x, uint32_t y) { return ((x * 5) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 0x40; }

uint16_t expectedPixel(uint32_t x, uint32_t y) {
    const uint32_t c = positionColour(x, y);
    return colourFromRgb(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset({});
        clearRandomScript();
        folder = temp.path;
    }
    void TearDown() override { clearRandomScript(); }

    std::string picture(uint32_t w, uint32_t h) {
        const std::string path = folder + "/picture_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
        fixtures::writeBmp24(path, w, h, positionColour);
        return path;
    }

    // Swaps that exchange a piece with itself move nothing, so the spread can be seen alone.
    static void scriptQuietSwaps(uint32_t pieces) {
        const std::vector<uint32_t> zeros(2 * pieces, 0);
        scriptRandomValues(zeros.data(), zeros.size());
    }

    fixtures::TempFolder temp;
    std::string folder;
};

TEST_F(BoardTest, DifficultyTableRunsFromThreeByThreeToSixteenBySixteen) {
    EXPECT_EQ(kDifficultyTable[0][0], 3);
    EXPECT_EQ(kDifficultyTable[0][1], 3);
    EXPECT_EQ(kDifficultyTable[13][0] * kDifficultyTable[13][1], 90);
    EXPECT_EQ(kDifficultyTable[21][0], 13);
    EXPECT_EQ(kDifficultyTable[21][1], 14);
    EXPECT_EQ(kDifficultyTable[25][0] * kDifficultyTable[25][1], 256);
    for (int e = 1; e < kDifficultyCount; ++e)
        EXPECT_GT(kDifficultyTable[e][0] * kDifficultyTable[e][1], kDifficultyTable[e - 1][0] * kDifficultyTable[e - 1][1]);
}

// Each piece moves right by its column times stepX and down by its row times stepY; a corner that
// would lie inside the 13 x 41 tab area moves by a further (13, 41).
TEST_F(BoardTest, SpreadStepsAndCornerRule) {
    struct Case {
        uint32_t fileW, fileH;  // as stored; wider pictures are turned upright
        int entry;
        uint32_t stepX, stepY;
        std::vector<uint32_t> cornerPieces;  // moved by (13, 41) as well
    };
    const Case cases[] = {
        {320, 240, 0, 0, 0, {0}},
        {300, 200, 0, 20, 10, {0}},
        {74, 100, 25, 11, 14, {0, 16, 32}},  // rows 1 and 2 of column 0 end at y 20 and 40
        {16, 174, 9, 37, 20, {0}},           // piece 7 ends exactly at y 41 and stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileW) + "x" + std::to_string(c.fileH));
        PuzzleBoard board;
        const uint32_t columns = kDifficultyTable[c.entry][0], rows = kDifficultyTable[c.entry][1];
        scriptQuietSwaps(columns * rows);
        ASSERT_TRUE(board.newGame(picture(c.fileW, c.fileH), kStyleRectangular, false, true, columns, rows));
        EXPECT_LE(board.pictureWidth, board.pictureHeight);
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const bool corner = std::find(c.cornerPieces.begin(), c.cornerPieces.end(), i) != c.cornerPieces.end();
            const Piece& p = board.pieces[i];
            EXPECT_EQ(p.shiftX, static_cast<int32_t>((i % columns) * c.stepX + (corner ? 13 : 0))) << "piece " << i;
            EXPECT_EQ(p.shiftY, static_cast<int32_t>((i / columns) * c.stepY + (corner ? 41 : 0))) << "piece " << i;
            EXPECT_EQ(p.x, static_cast<float>(p.shiftX + static_cast<int32_t>(i % columns) * (board.pictureWidth / columns)));
        }
    }
}

TEST_F(BoardTest, NewGameStartsWithEveryPieceItsOwnGroupInIdentityOrder) {
    PuzzleBoard board;
    ASSERT_TRUE(board.newGame(picture(90, 120), kStyleClassic, false, true, 4, 5));
    EXPECT_TRUE(board.active);
    EXPECT_FALSE(board.completed);
    EXPECT_EQ(board.flags, kStyleClassic);
    EXPECT_EQ(board.pieceCount, 20u);
    EXPECT_EQ(board.picture, nullptr);  // every piece has its own pixels now
    EXPECT_EQ(board.picturePath, folder + "/picture_90x120.bmp");
    EXPECT_EQ(board.picturePathBytes, static_cast<int32_t>((board.picturePath.size() + 1) * 2));
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        EXPECT_EQ(board.drawOrder[i], &board.pieces[i]);
        EXPECT_TRUE(board.pieces[i].isLeader);
        EXPECT_EQ(board.pieces[i].groupId, i);
        EXPECT_EQ(board.pieces[i].rotation, 0);
        EXPECT_EQ(board.pieces[i].next, nullptr);
    }
    // Grid neighbours with their expected centre offsets.
    const Piece& p5 = board.pieces[5];  // column 1, row 1
    ASSERT_EQ(p5.neighbourCount, 4u);
    for (uint32_t k = 0; k < 4; ++k) {
        const Piece& n = board.pieces[p5.neighbours[k]];
        EXPECT_FLOAT_EQ(p5.neighbourOffsets[k].x, (p5.centreX - static_cast<float>(p5.shiftX)) -
                                                      (n.centreX - static_cast<float>(n.shiftX)));
    }
}

TEST_F(BoardTest, ProgressFallsInTheScheduledSteps) {
    struct Case {
        uint32_t columns, rows;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {3, 3, {200, 190, 180, 160, 150, 130, 120, 100, 90}},
        {5, 5, {200, 190, 180, 170, 160, 150, 140, 130, 120, 110, 100, 90, 80}},
    };
    for (const Case& c : cases) {
        PuzzleBoard board;
        std::vector<int32_t> shown;
        board.showProgress = [](void* context, int32_t value) {
            static_cast<std::vector<int32_t>*>(context)->push_back(value);
        };
        board.progressContext = &shown;
        ASSERT_TRUE(board.newGame(picture(120, 160), kStyleCurly, false, true, c.columns, c.rows));
        EXPECT_EQ(shown, c.values) << c.columns << "x" << c.rows;
    }
}

// Piece i is turned while fresh values (value + i) mod 5 exceed the turns so far.
TEST_F(BoardTest, RotationTurnsEachPieceByTheStoppingRule) {
    const uint32_t turns[9] = {0, 1, 2, 3, 4, 0, 1, 2, 3};
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < 9; ++i) {
        const auto valueFor = [i](uint32_t r) { return (r + 5 - i % 5) % 5 + 10; };
        for (uint32_t n = 0; n < turns[i]; ++n) values.push_back(valueFor(4));
        values.push_back(valueFor(0));
    }
    values.insert(values.end(), 18, 0);  // quiet swaps
    scriptRandomValues(values.data(), values.size());
    PuzzleBoard board;
    ASSERT_TRUE(board.newGame(picture(90, 120), kStyleRectangular, true, true, 3, 3));
    EXPECT_EQ(board.flags, kStyleRectangular | kRotationOn);
    EXPECT_EQ(scriptedRandomValuesLeft(), 0u);
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(board.pieces[i].rotation, turns[i] % 4) << "piece " << i;
        const bool sideways = turns[i] % 2 == 1;
        EXPECT_EQ(board.pieces[i].width, sideways ? 40 : 30) << "piece " << i;
    }
}

TEST_F(BoardTest, WithoutRotationNoPieceIsTurned) {
    PuzzleBoard board;
    ASSERT_TRUE(board.newGame(picture(120, 160), kStyleCurly, false, true, 5, 5));
    for (uint32_t i = 0; i < board.pieceCount; ++i) EXPECT_EQ(board.pieces[i].rotation, 0);
}

// Each swap exchanges the whole-pixel positions of two pieces.
TEST_F(BoardTest, RandomSwapsExchangePositions) {
    std::vector<uint32_t> values = {1, 7};  // swap pieces 1 and 7
    values.insert(values.end(), 16, 0);
    scriptRandomValues(values.data(), values.size());
    PuzzleBoard board;
    ASSERT_TRUE(board.newGame(picture(90, 120), kStyleRectangular, false, true, 3, 3));
    // Spread: stepX (240 - 90) / 2 = 75, stepY (320 - 120) / 2 = 100; cells 30 x 40.
    // Pieces 1 and 7 are spread to (105, 0) and (105, 280), then exchange places.
    EXPECT_EQ(board.pieces[1].x, 105.0f);
    EXPECT_EQ(board.pieces[1].y, 280.0f);
    EXPECT_EQ(board.pieces[1].shiftY, 280);
    EXPECT_EQ(board.pieces[7].x, 105.0f);
    EXPECT_EQ(board.pieces[7].y, 0.0f);
    EXPECT_EQ(board.pieces[7].shiftY, 200 - 280);
}

// Every piece shows the picture at its home position, and no picture pixel belongs to two pieces.
TEST_F(BoardTest, PiecesCarryTheirPartOfThePictureWithoutOverlaps) {
    for (const uint8_t style : {kStyleRectangular, kStyleClassic, kStyleCurly}) {
        SCOPED_TRACE(static_cast<int>(style));
        PuzzleBoard board;
        ASSERT_TRUE(board.newGame(picture(120, 160), style, false, true, 4, 4));
        std::vector<uint8_t> owners(120 * 160, 0);
        uint32_t mismatches = 0, doubles = 0;
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Piece& p = board.pieces[i];
            const int32_t homeX = static_cast<int32_t>(p.x) - p.shiftX, homeY = static_cast<int32_t>(p.y) - p.shiftY;
            for (int32_t r = 0; r < p.height; ++r) {
                for (int32_t c = 0; c < p.width; ++c) {
                    if (p.mask[r * p.width + c] == 0) continue;
                    const int32_t px = homeX + c, py = homeY + r;
                    ASSERT_TRUE(px >= 0 && px < 120 && py >= 0 && py < 160);
                    if (p.pixels[r * p.width + c] != expectedPixel(px, py)) ++mismatches;
                    if (owners[py * 120 + px]++ != 0) ++doubles;
                }
            }
        }
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(doubles, 0u);
    }
}

TEST_F(BoardTest, HintIsAQuarterOfTheBrightnessOnBothPixelFormats) {
    const std::string white = folder + "/white.bmp";
    fixtures::writeBmp24(white, 16, 20, [](uint32_t, uint32_t) { return 0xFFFFFFu; });
    struct Case {
        bool format444;
        uint16_t hint;
    };
    for (const Case c : {Case{false, 0x39E7}, Case{true, 0x0333}}) {
        PuzzleBoard board;
        board.pixelFormat = c.format444 ? PixelFormat::Rgb444 : PixelFormat::Rgb565;
        ASSERT_TRUE(board.loadPicture(white, true));
        ASSERT_NE(board.hintPicture, nullptr);
        EXPECT_EQ(board.picture[0], c.format444 ? 0x0FFF : 0xFFDF);
        EXPECT_EQ(board.hintPicture[16 * 20 - 1], c.hint);
        EXPECT_EQ(board.cut.width, 16u);
        EXPECT_EQ(board.cut.height, 20u);
    }
}

// A picture that cannot be decoded gives up the new game and leaves the puzzle before it playable.
TEST_F(BoardTest, UnreadablePictureFailsAndKeepsThePreviousPuzzle) {
    PuzzleBoard board;
    ASSERT_TRUE(board.newGame(picture(90, 120), kStyleCurly, false, true, 3, 3));
    Piece* before = board.pieces.get();
    const std::string broken = folder + "/broken.jpg";
    fixtures::writeFile(broken, {0xFF, 0xD8, 0xFF, 0x00, 0x12});
    for (const std::string& path : {folder + "/missing.bmp", broken, folder + "/missing.jpg"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(board.newGame(path, kStyleRectangular, true, true, 16, 16));
        EXPECT_TRUE(board.active);
        EXPECT_EQ(board.pieces.get(), before);
        EXPECT_EQ(board.pieceCount, 9u);
        EXPECT_EQ(board.flags, kStyleCurly);
        EXPECT_EQ(board.picturePath, folder + "/picture_90x120.bmp");
    }
    for (const auto& size : {std::pair<uint32_t, uint32_t>{17, 16}, {1, 1}, {0, 5}, {65536, 65536}}) {
        EXPECT_FALSE(board.newGame(picture(90, 120), kStyleRectangular, false, true, size.first, size.second));
        EXPECT_EQ(board.pieces.get(), before);
    }

    reportUnreadablePicture(folder + "/missing.jpg");
    ASSERT_FALSE(headless::log().empty());
    EXPECT_EQ(headless::log().back(),
              "message \"The picture \"" + folder + "/missing.jpg\" could not be opened.\" \"Error\" -> ok");
}

// A nearly square picture stays wider than the screen after turning upright: its columns are drawn
// together by a negative step instead of a wrapped one, so every piece starts on the screen.
TEST_F(BoardTest, PictureWiderThanTheScreenKeepsItsPiecesInReach) {
    PuzzleBoard board;
    scriptQuietSwaps(9);
    ASSERT_TRUE(board.newGame(picture(280, 280), kStyleRectangular, false, true, 3, 3));
    EXPECT_EQ(board.pictureWidth, 280);
    for (uint32_t i = 0; i < 9; ++i) {
        // stepX (240 - 280) / 2 = -20, stepY (320 - 280) / 2 = 20.
        EXPECT_EQ(board.pieces[i].shiftX, static_cast<int32_t>(i % 3) * -20 + (i == 0 ? 13 : 0)) << "piece " << i;
        EXPECT_EQ(board.pieces[i].shiftY, static_cast<int32_t>(i / 3) * 20 + (i == 0 ? 41 : 0)) << "piece " << i;
    }
    // A step of 0 would leave the last columns at x 240 and beyond at these difficulties.
    for (const int entry : {8, 12, 25}) {
        const uint32_t columns = kDifficultyTable[entry][0], rows = kDifficultyTable[entry][1];
        scriptQuietSwaps(columns * rows);
        ASSERT_TRUE(board.newGame(picture(280, 280), kStyleCurly, false, true, columns, rows));
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            EXPECT_LT(board.pieces[i].x, 240.0f) << "entry " << entry << " piece " << i;
            EXPECT_GE(board.pieces[i].x, 0.0f) << "entry " << entry << " piece " << i;
        }
    }
}

// Pictures far from the screen's size still give a playable board: cells of no pixels, long thin
// pictures, and one larger than the screen both ways.
TEST_F(BoardTest, ExtremePictureSizesGiveAPlayableBoard) {
    struct Case {
        uint32_t w, h;
        int entry;
    };
    const Case cases[] = {{1, 1, 25}, {3, 3, 25}, {2, 600, 0}, {600, 2, 6}, {400, 500, 25}, {15, 15, 25}};
    for (const Case& c : cases) {
        for (const uint8_t style : {kStyleRectangular, kStyleClassic, kStyleCurly}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " style " + std::to_string(style));
            PuzzleBoard board;
            const uint32_t columns = kDifficultyTable[c.entry][0], rows = kDifficultyTable[c.entry][1];
            ASSERT_TRUE(board.newGame(picture(c.w, c.h), style, true, true, columns, rows));
            EXPECT_EQ(board.pieceCount, columns * rows);
            // Every piece with pixels shows some of its box on the screen.
            for (uint32_t i = 0; i < board.pieceCount; ++i) {
                const Piece& p = board.pieces[i];
                if (p.width == 0 || p.height == 0) continue;
                EXPECT_TRUE(p.x < 240.0f && p.x + p.width > 0.0f && p.y < 320.0f && p.y + p.height > 0.0f)
                    << "piece " << i << " at " << p.x << ", " << p.y;
            }
            // Play on it: grab, drag, turn and drop every piece where it lies.
            for (uint32_t i = 0; i < board.pieceCount; ++i) {
                const Piece& p = board.pieces[i];
                const int32_t x = static_cast<int32_t>(p.x) + p.width / 2, y = static_cast<int32_t>(p.y) + p.height / 2;
                if (!board.grabAt(x, y)) continue;
                board.dragTo(x + 5, y + 5);
                board.turnGrabbed();
                EXPECT_TRUE(board.drop().dropped);
            }
        }
    }
}

TEST_F(BoardTest, ReleaseKeepsTheSettingsAndIsHarmlessTwice) {
    PuzzleBoard board;
    ASSERT_TRUE(board.newGame(picture(90, 120), kStyleClassic, true, true, 3, 3));
    board.showHint = true;
    board.completed = true;
    board.release();
    board.release();
    EXPECT_EQ(board.pieces, nullptr);
    EXPECT_EQ(board.drawOrder, nullptr);
    EXPECT_EQ(board.hintPicture, nullptr);
    EXPECT_TRUE(board.picturePath.empty());
    EXPECT_EQ(board.picturePathBytes, 0);
    EXPECT_FALSE(board.completed);
    EXPECT_TRUE(board.active);
    EXPECT_TRUE(board.showHint);
    EXPECT_EQ(board.pieceCount, 9u);
    EXPECT_EQ(board.flags, kStyleClassic | kRotationOn);
    EXPECT_EQ(board.pictureWidth, 90);
}

}  // namespace
