// The random generator and the three cut patterns: exact outlines for scripted random values, and the
// shared-edge identities over many grids, sizes and random sequences.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "pieces/cut_pattern.h"
#include "platform/random.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Points lie in one flat array with pointsPerPiece entries per piece, so piece i's outline starts
// at index i * pointsPerPiece.
Points outlineOf(const CutPattern& cut, uint32_t piece) {
    Points result;
    const OutlinePoint* o = cut.points.get() + piece * cut.pointsPerPiece;
    for (int32_t i = 0; i < cut.pointsPerPiece; ++i) result.emplace_back(o[i].x, o[i].y);
    return result;
}

// The 26 (columns, rows) grids of the difficulty table.
const uint8_t kGrids[26][2] = {{3, 3},   {3, 4},   {4, 4},   {5, 4},   {5, 5},   {5, 6},   {6, 6},
                               {7, 6},   {7, 7},   {7, 8},   {8, 8},   {8, 9},   {9, 9},   {9, 10},
                               {10, 10}, {11, 10}, {11, 11}, {12, 11}, {12, 12}, {13, 12}, {13, 13},
                               {13, 14}, {14, 14}, {15, 14}, {15, 15}, {16, 16}};

class CutTest : public ::testing::Test {
protected:
    // A script left over from a failed test would otherwise feed the next test's cuts.
    void TearDown() override { clearRandomScript(); }
};

TEST_F(CutTest, GeneratorFollowsTheHandheldRuntimeSequence) {
    seedRandom(1);
    // After seeding with 1, the generator must give exactly these values, in this order.
    const uint32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (uint32_t value : expected) EXPECT_EQ(value, nextRandom());
    seedRandom(1);
    EXPECT_EQ(41u % 7, randomMod(7));
    // A zero modulus still uses up the value.
    EXPECT_EQ(0u, randomMod(0));
    EXPECT_EQ(6334u, nextRandom());
}

TEST_F(CutTest, ScriptedValuesComeFirstAndLeaveTheGeneratorAlone) {
    seedRandom(1);
    // The script is served before the generator. Once it is used up, the generator gives 41, its
    // first value after seed 1, which shows the scripted draws did not advance it.
    scriptRandomValues({7, 40000});
    seedRandom(1);  // seeding keeps the script
    EXPECT_EQ(2u, scriptedRandomValuesLeft());
    EXPECT_EQ(7u, nextRandom());
    // 40000 % 3 = 1.
    EXPECT_EQ(40000u % 3, randomMod(3));
    EXPECT_EQ(41u, nextRandom());
}

// 240 / 3 = 80 and 320 / 4 = 80, and piece 4 is column 1 of row 1, so its corners lie at 80 and
// 160 on each axis. The rectangular cut leaves the one scripted value unused.
TEST_F(CutTest, RectangularCutGivesCellCornersAndDrawsNoValue) {
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    scriptRandomValues({5});
    cut.cutRect(3, 4);
    EXPECT_EQ(1u, scriptedRandomValuesLeft());
    EXPECT_EQ(3u, cut.columns);
    EXPECT_EQ(4u, cut.rows);
    EXPECT_EQ(4, cut.pointsPerPiece);
    EXPECT_EQ(48u, cut.pointCount);
    EXPECT_EQ((Points{{80, 80}, {160, 80}, {160, 160}, {80, 160}}), outlineOf(cut, 4));
}

// Piece 0 of the 240 x 320 classic cut, with 80 x 80 cells, has 37 points starting at the top-left
// corner. Its right knob is indented to x = 80 - 20 and its bottom knob to y = 80 - 26; the depths
// are 80 div 4 and 80 div 3.
const Points kClassicPiece0 = {
    {0, 0},   {0, 0},   {26, 0},  {26, 0},  {26, 0},  {53, 0},  {53, 0},  {53, 0},  {80, 0},  {80, 0},
    {80, 0},  {80, 26}, {80, 26}, {60, 26}, {60, 53}, {80, 53}, {80, 53}, {80, 80}, {80, 80}, {80, 80},
    {54, 80}, {54, 80}, {54, 54}, {27, 54}, {27, 80}, {27, 80}, {0, 80},  {0, 80},  {0, 80},  {0, 54},
    {0, 54},  {0, 54},  {0, 26},  {0, 26},  {0, 26},  {0, 0},   {0, 0}};

TEST_F(CutTest, ClassicCutOfTheExample) {
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    scriptRandomValues({1, 0, 99});
    cut.cutClassic(3, 4);
    EXPECT_EQ(1u, scriptedRandomValuesLeft()) << "the classic style draws two values per puzzle";
    // For the classic and curly cuts, the columns and rows fields hold one less than the grid
    // asked for, whereas cutRect stores the grid itself. pointCount still covers all 12 pieces.
    EXPECT_EQ(2u, cut.columns);
    EXPECT_EQ(3u, cut.rows);
    EXPECT_EQ(37, cut.pointsPerPiece);
    EXPECT_EQ(12u * 37, cut.pointCount);
    EXPECT_EQ(kClassicPiece0, outlineOf(cut, 0));
    // Piece 1 has sx = +1: its right knob points right to x = 160 + 20.
    EXPECT_EQ(180, cut.points[37 + 13].x);
    EXPECT_EQ(180, cut.points[37 + 14].x);
    // Row 1 has sy = +1: every bottom knob points down to y = 160 + 26.
    for (uint32_t piece = 3; piece < 6; ++piece) {
        EXPECT_EQ(186, cut.points[piece * 37 + 22].y) << piece;
        EXPECT_EQ(186, cut.points[piece * 37 + 23].y) << piece;
    }
}

TEST_F(CutTest, ClassicKnobOffsetsRoundDown) {
    // 237 / 3 = 79 wide cells, 80 high: m = 79, offsets 79 div 4 = 19 and 79 div 3 = 26.
    CutPattern cut;
    cut.width = 237;
    cut.height = 320;
    scriptRandomValues({1, 0});
    cut.cutClassic(3, 4);
    // Both depths come from the same m = 79. The bottom knob sits 79 div 3 = 26 above y = 80,
    // which is the cell's height, not its width.
    EXPECT_EQ(79 - 19, cut.points[13].x);
    EXPECT_EQ(80 - 26, cut.points[22].y);
}

TEST_F(CutTest, CurlyCutOfTheExample) {
    // The first values are fixed so that piece 0's outline is known. The rest are filled with
    // index * 7919 until all 53 draws of the curly cut are scripted.
    std::vector<uint32_t> values = {1, 1, 17, 10, 20, 30, 40};
    // 2 + 4 per piece + 1 per piece of the first row.
    while (values.size() < 2 + 4 * 12 + 3) values.push_back(values.size() * 7919);
    scriptRandomValues(values.data(), values.size());
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    cut.cutCurl(3, 4);
    // Every scripted value is used up, and cursor, the count of points written, ends at 12 * 37.
    EXPECT_EQ(0u, scriptedRandomValuesLeft());
    EXPECT_EQ(12 * 37, cut.cursor);
    EXPECT_EQ(2u, cut.columns);
    EXPECT_EQ(3u, cut.rows);
    const Points piece0 = {
        {0, 0},   {0, 0},   {26, 0},  {26, 0},  {26, 0},  {53, 0},  {53, 0},  {53, 0},  {88, 0},  {88, 0},
        {80, 0},  {80, 26}, {80, 26}, {70, 6},  {70, 73}, {80, 53}, {88, 61}, {88, 80}, {88, 80}, {80, 80},
        {54, 80}, {54, 80}, {54, 94}, {27, 94}, {27, 80}, {7, 80},  {27, 80}, {0, 84},  {0, 84},  {0, 54},
        {0, 54},  {0, 54},  {0, 26},  {0, 26},  {0, 26},  {0, 0},   {0, 0}};
    EXPECT_EQ(piece0, outlineOf(cut, 0));
    scriptRandomValues({5});
    cut.cutCurl(3, 4);  // a new cut replaces the points and starts counting again
    EXPECT_EQ(12 * 37, cut.cursor);
}

// Checks the identities that make neighbouring pieces fit, and that the border stays on the border.
void expectSharedEdges(const CutPattern& cut, uint32_t columns, uint32_t rows, bool curly) {
    // d and e are the cell sizes by integer division, so the border checks below land on columns *
    // d and rows * e rather than on the picture's edges.
    const int32_t d = static_cast<int32_t>(cut.width / columns);
    const int32_t e = static_cast<int32_t>(cut.height / rows);
    // Outlines are stored row by row, 37 points each. As the border checks below bear out, points
    // 0 to 9 run along the top, 9 to 18 down the right, 18 to 27 along the bottom and 27 to 36 up
    // the left.
    const auto at = [&](uint32_t c, uint32_t r) { return cut.points.get() + (r * columns + c) * 37; };
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            const OutlinePoint* o = at(c, r);
            // Point 36 repeats point 0, which closes the outline.
            ASSERT_EQ(o[0].x, o[36].x);
            ASSERT_EQ(o[0].y, o[36].y);
            if (r + 1 < rows) {
                const OutlinePoint* below = at(c, r + 1);
                // The piece below walks its top edge left to right, while this piece walks its
                // bottom edge right to left, so below[k] must equal o[27 - k].
                for (int k = 0; k <= 9; ++k) {
                    ASSERT_EQ(below[k].x, o[27 - k].x) << c << "," << r << " k " << k;
                    ASSERT_EQ(below[k].y, o[27 - k].y) << c << "," << r << " k " << k;
                }
            }
            if (c + 1 < columns) {
                const OutlinePoint* right = at(c + 1, r);
                // Across a vertical edge the classic cut shares 9 points, starting at the
                // neighbour's point 28, and the curly cut shares 10, starting at 27. Each run is
                // matched against this piece's right edge, counted backwards from 17 or 18.
                const int first = curly ? 27 : 28, last = curly ? 18 : 17, count = curly ? 10 : 9;
                for (int k = 0; k < count; ++k) {
                    ASSERT_EQ(right[first + k].x, o[last - k].x) << c << "," << r << " k " << k;
                    ASSERT_EQ(right[first + k].y, o[last - k].y) << c << "," << r << " k " << k;
                }
            }
            if (r == 0) {
                for (int k = 0; k <= 9; ++k) ASSERT_EQ(0, o[k].y);
            }
            if (c == 0) {
                for (int k = 27; k <= 36; ++k) ASSERT_EQ(0, o[k].x);
            }
            if (r + 1 == rows) {
                // For 319 high with 4 rows, e = 79, so the bottom row ends at 316 and the last
                // three pixel rows belong to no piece.
                for (int k = 18; k <= 27; ++k) ASSERT_EQ(static_cast<int32_t>(rows) * e, o[k].y);
            }
            if (c + 1 == columns) {
                for (int k = 9; k <= 18; ++k) ASSERT_EQ(static_cast<int32_t>(columns) * d, o[k].x);
            }
        }
    }
}

TEST_F(CutTest, NeighboursShareTheirEdgesPointForPoint) {
    // 5 sizes, 26 grids, 12 seeds and two styles give 3120 cuts. Sizes such as 237 x 319 leave
    // remainders that the border checks must stay clear of.
    const uint32_t kSizes[][2] = {{240, 320}, {200, 300}, {74, 100}, {237, 319}, {180, 240}};
    for (const auto& size : kSizes) {
        for (const auto& grid : kGrids) {
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                for (int style = 0; style < 2; ++style) {
                    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " grid " << int(grid[0])
                                                    << "x" << int(grid[1]) << " seed " << seed
                                                    << (style ? " curly" : " classic"));
                    CutPattern cut;
                    cut.width = size[0];
                    cut.height = size[1];
                    seedRandom(seed * 7777);
                    if (style == 1)
                        cut.cutCurl(grid[0], grid[1]);
                    else
                        cut.cutClassic(grid[0], grid[1]);
                    ASSERT_EQ(uint32_t{grid[0]} * grid[1] * 37, cut.pointCount);
                    expectSharedEdges(cut, grid[0], grid[1], style == 1);
                }
            }
        }
    }
}

TEST_F(CutTest, CurlyCutDrawsTheStatedNumberOfValues) {
    for (const auto& grid : kGrids) {
        // The curly cut draws 2 values per puzzle, 4 per piece and 1 per column. One extra value
        // is scripted, so exactly one must be left over.
        const size_t needed = 2 + 4 * grid[0] * grid[1] + grid[0];
        std::vector<uint32_t> values(needed + 1, 12345);
        scriptRandomValues(values.data(), values.size());
        CutPattern cut;
        cut.width = 240;
        cut.height = 320;
        cut.cutCurl(grid[0], grid[1]);
        EXPECT_EQ(1u, scriptedRandomValuesLeft()) << int(grid[0]) << "x" << int(grid[1]);
        // Cleared for each grid, so the leftover value does not come first in the next grid's
        // script.
        clearRandomScript();
    }
}

TEST_F(CutTest, LeftoverColumnsBelongToNoPiece) {
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    seedRandom(3);
    // 240 / 7 = 34, so seven columns reach only x = 238, and the last two pixel columns belong to
    // no piece.
    cut.cutRect(7, 4);
    int maxX = 0;
    for (uint32_t i = 0; i < cut.pointCount; ++i) maxX = std::max<int>(maxX, cut.points[i].x);
    EXPECT_EQ(7 * 34, maxX);
}

TEST_F(CutTest, CellsTooSmallForCurlsDoNotDivideByZero) {
    // A tiny picture: cells of 2 x 1 pixels give d div 3 = e div 3 = 0.
    CutPattern cut;
    cut.width = 6;
    cut.height = 3;
    scriptRandomValues({1, 1});
    seedRandom(9);
    // The two scripted values come first, then the generator seeded with 9 supplies the rest. With
    // curls of zero size, the outlines must still close, share their edges and stay within 0 to 6
    // across.
    cut.cutCurl(3, 3);
    ASSERT_EQ(9u * 37, cut.pointCount);
    expectSharedEdges(cut, 3, 3, true);
    for (uint32_t i = 0; i < cut.pointCount; ++i) {
        EXPECT_GE(cut.points[i].x, 0);
        EXPECT_LE(cut.points[i].x, 6);
    }
}

TEST_F(CutTest, EmptyGridGivesNoPoints) {
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    // A classic cut is made first, so the empty grid must also throw away points that already
    // exist.
    cut.cutClassic(3, 3);
    cut.cutRect(0, 4);
    EXPECT_EQ(nullptr, cut.points.get());
    EXPECT_EQ(0u, cut.pointCount);
}

}  // namespace
