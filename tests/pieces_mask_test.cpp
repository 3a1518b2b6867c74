// Outlines into masks, the mask operations, the clipped pixel copy and the sharing out of edge pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pieces/cut_pattern.h"
#include "pieces/piece.h"
#include "platform/random.h"

namespace {

// Checks how a piece turns its outline points into a width-by-height byte mask of 255 and 0, how
// masks are stretched and filled, how pixels are copied from a picture with clipping, and how
// pieces share out picture pixels through a claim map. Cuts come from CutPattern, with random
// draws either scripted or seeded so every mask can be reproduced. A literal version of the mask
// rules is compared with the piece's own build for every grid a game can cut. A last sweep checks
// that claimed pieces never overlap.
std::vector<uint8_t> maskOf(const Piece& p) {
    return std::vector<uint8_t>(p.mask.get(), p.mask.get() + p.width * p.height);
}

// Reads the mask at (col, row) from its row-by-row layout of width bytes per row, with no bounds
// check.
uint8_t at(const Piece& p, int col, int row) { return p.mask[row * p.width + col]; }

// Turns integer pairs into OutlinePoint values, narrowing each coordinate to int16_t.
std::vector<OutlinePoint> outline(std::initializer_list<std::pair<int, int>> points) {
    std::vector<OutlinePoint> result;
    for (const auto& pt : points) result.push_back(OutlinePoint{int16_t(pt.first), int16_t(pt.second)});
    return result;
}

// 32-bit FNV-1a hash: each byte is xored in, then the state is multiplied by the FNV prime,
// wrapping modulo 2^32.
uint32_t fnv1a(const uint8_t* bytes, size_t count) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

class MaskTest : public ::testing::Test {
protected:
    // Clears any scripted random values after each test, so values one test scripted but did not
    // use cannot reach the next test.
    void TearDown() override { clearRandomScript(); }
};

// Each case cuts one straight-edged piece and checks its box and centre, and that every mask byte
// is 255.
TEST_F(MaskTest, StraightOutlinesGiveFullBoxes) {
    struct Case {
        const char* name;
        uint32_t width, height, columns, rows;
        int style;  // 0 rectangular, 1 classic
        float x, y, w, h, centreX, centreY;
    };
    const Case cases[] = {
        // One classic cell: the edges at coordinate 12 are drawn on column and row 11.
        {"classic 12 x 12 cell", 12, 12, 1, 1, 1, 0, 0, 12, 12, 6, 6},
        {"rectangle 80 x 80", 240, 320, 3, 4, 0, 0, 0, 80, 80, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutPattern cut;
        cut.width = c.width;
        cut.height = c.height;
        // Scripting two zeros fixes the first draws the cut makes, so both styles give the same
        // straight edges on every run.
        scriptRandomValues({0, 0});
        if (c.style == 0)
            cut.cutRect(c.columns, c.rows);
        else
            cut.cutClassic(c.columns, c.rows);
        clearRandomScript();
        Piece p;
        // Only the first piece is built: pointsPerPiece points from the start of the cut. For the
        // 3 x 4 rectangle cut of 240 x 320, that piece is the 80 x 80 cell at (0, 0).
        p.buildFromPoints(cut.pointsPerPiece, cut.points.get());
        EXPECT_EQ(c.x, p.x);
        EXPECT_EQ(c.y, p.y);
        EXPECT_EQ(c.w, p.width);
        EXPECT_EQ(c.h, p.height);
        EXPECT_EQ(c.w, p.baseWidth);
        EXPECT_EQ(c.h, p.baseHeight);
        // The centre is the box's middle: 0 + 12 / 2 = 6 for the classic cell and 0 + 80 / 2 = 40
        // for the rectangle.
        EXPECT_EQ(c.centreX, p.centreX);
        EXPECT_EQ(c.centreY, p.centreY);
        EXPECT_EQ(std::vector<uint8_t>(p.width * p.height, 255), maskOf(p));
        // Building from points makes only the mask; pixels stay unset until copyPixelsClipped is
        // called.
        EXPECT_EQ(nullptr, p.pixels);
    }
}

TEST_F(MaskTest, ClassicPieceHasItsKnobsCutOut) {
    CutPattern cut;
    cut.width = 240;
    cut.height = 320;
    // With these draws, piece 0's right and bottom edges curve inward. Its box therefore stays the
    // 80 x 80 cell, and the sockets show up as zero pixels inside it.
    scriptRandomValues({1, 0});
    cut.cutClassic(3, 4);
    Piece p;
    p.buildFromPoints(37, cut.points.get());
    EXPECT_EQ(0.0f, p.x);
    EXPECT_EQ(0.0f, p.y);
    EXPECT_EQ(80, p.width);
    EXPECT_EQ(80, p.height);
    struct Pixel {
        int col, row;
        uint8_t value;
    };
    const Pixel pixels[] = {
        {0, 0, 255},   {79, 0, 255},  {0, 79, 255},  {79, 79, 255},  // corners, edges drawn on 79
        {40, 40, 255}, {70, 10, 255}, {10, 70, 255},                  // body
        {75, 40, 0},   {68, 40, 0},   {79, 40, 0},                    // right socket, 15 deep
        {40, 75, 0},   {40, 62, 0},   {40, 79, 0},                    // bottom socket, 19.5 deep
        {60, 40, 255}, {40, 56, 255},                                 // beyond the sockets' ends
    };
    // The streamed column and row name the failing pixel.
    for (const Pixel& px : pixels) EXPECT_EQ(px.value, at(p, px.col, px.row)) << px.col << "," << px.row;
}

TEST_F(MaskTest, CurveSamplesBeyondTheBoxLandOnItsLastColumnAndRow) {
    // A straight top and a curve from (10, 0) bulging left to (10, 10): the curve starts and ends on the
    // box's right edge at coordinate 10, one past the last column.
    const auto points = outline({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {0, 5}, {0, 5}, {10, 10}});
    Piece p;
    // The box runs from 0 to 10 on both axes, so width and height are max minus min, 10.
    p.buildFromPoints(static_cast<uint32_t>(points.size()), points.data());
    ASSERT_EQ(10, p.width);
    ASSERT_EQ(10, p.height);
    // Columns 9 and row 9 are set only because samples at x = 10 and y = 10 are moved back onto
    // the last column and row.
    EXPECT_EQ(255, at(p, 9, 0));
    EXPECT_EQ(255, at(p, 9, 9));
    EXPECT_EQ(255, at(p, 2, 5));  // the curve's turning point at x = 2.5
    // Column 1 on row 5 lies left of the curve's leftmost sample, and there is no left edge, so
    // the interior fill finds nothing set to its left.
    EXPECT_EQ(0, at(p, 1, 5));
}

TEST_F(MaskTest, CurvedMasksAreReproducedBitForBit) {
    // Hashes of the masks of whole cuts. They depend on the float order of operations of the curve
    // samples (a fused multiply-add changes the curly ones) and on every rule of the interior fill.
    struct Case {
        int style;
        uint32_t columns, rows, seed;
        uint32_t expectedHash;
    };
    // Style 1 cuts classic shapes and any other value cuts curly ones. Each case seeds the
    // generator, so the cut is the same on every run.
    const Case cases[] = {{2, 3, 4, 1, 1512113433u}, {1, 5, 5, 2, 258225996u}, {2, 16, 16, 3, 3680629810u}};
    for (const Case& c : cases) {
        CutPattern cut;
        cut.width = 240;
        cut.height = 320;
        seedRandom(c.seed);
        if (c.style == 1)
            cut.cutClassic(c.columns, c.rows);
        else
            cut.cutCurl(c.columns, c.rows);
        uint32_t hash = 2166136261u;
        for (uint32_t i = 0; i < c.columns * c.rows; ++i) {
            Piece p;
            // Classic and curly pieces each take 37 outline points, stored piece after piece.
            p.buildFromPoints(37, cut.points.get() + i * 37);
            // The mask hash and then width << 16 | height are folded into the running state. A
            // change of size therefore alters the result even when the mask bytes agree.
            hash = (hash ^ fnv1a(p.mask.get(), p.width * p.height)) * 16777619u;
            hash = (hash ^ (uint32_t(p.width) << 16 | p.height)) * 16777619u;
        }
        EXPECT_EQ(c.expectedHash, hash) << "style " << c.style << " grid " << c.columns << "x" << c.rows;
    }
}

// The outline-to-mask rules written out literally, scans and all: the reference for the piece's own
// bookkeeping version.
std::vector<uint8_t> literalMask(const OutlinePoint* points, uint32_t n, int32_t& w, int32_t& h) {
    float minX = 10000.0f, minY = 10000.0f, maxX = -10000.0f, maxY = -10000.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const float px = points[i].x, py = points[i].y;
        if (px > maxX) maxX = px;
        if (px < minX) minX = px;
        if (py > maxY) maxY = py;
        if (py < minY) minY = py;
    }
    // Width and height are max minus min, truncated, so a box from 0 to 80 is 80 wide and
    // coordinate 80 falls one past the last column.
    w = static_cast<int32_t>(maxX - minX);
    h = static_cast<int32_t>(maxY - minY);
    std::vector<uint8_t> m(static_cast<size_t>(w) * h, 0);
    // Cubic segments share their endpoints: segment s uses points 3s to 3s + 3. So 37 points give
    // 12 segments, and any trailing partial segment is ignored.
    for (uint32_t s = 0; 3 * s + 3 < n; ++s) {
        int32_t x[4], y[4];
        for (int i = 0; i < 4; ++i) {
            // Control points are moved into box coordinates and truncated to integers before any
            // drawing.
            x[i] = static_cast<int32_t>(points[3 * s + i].x - minX);
            y[i] = static_cast<int32_t>(points[3 * s + i].y - minY);
        }
        // Horizontal straight segment, with both ends doubled and all four points on one row.
        // Columns from the smaller to the larger x are filled, end excluded, on that row clamped
        // to h - 1, so a bottom edge at y = h lands on the last row.
        if (x[0] == x[1] && x[2] == x[3] && y[0] == y[1] && y[1] == y[2] && y[2] == y[3]) {
            for (int32_t c = std::min(x[0], x[2]); c < std::max(x[0], x[2]); ++c) m[std::min(y[0], h - 1) * w + c] = 255;
        } else if (x[0] == x[1] && x[1] == x[2] && x[2] == x[3]) {
            const int32_t top = std::max({y[0], y[1], y[2], y[3]});
            for (int32_t r = std::min({y[0], y[1], y[2], y[3]}); r <= std::min(top, h - 1); ++r)
                m[r * w + std::min(x[0], w - 1)] = 255;
        } else {
            // Any other segment is sampled 201 times, with t advanced by repeated float addition
            // of 0.005.
            float t = 0.0f;
            for (int i = 0; i < 201; ++i) {
                const float u = 1.0f - t, t2 = t * t, t3 = t2 * t;
                // Nested cubic Bézier form ((p0·u + 3p1·t)·u + 3p2·t²)·u + p3·t³, which expands to
                // u³p0 + 3u²t·p1 + 3ut²·p2 + t³p3. The float results depend on this exact order.
                float px = ((float(x[0]) * u + (float(x[1]) * t) * 3.0f) * u + (float(x[2]) * t2) * 3.0f) * u + float(x[3]) * t3;
                float py = ((float(y[0]) * u + (float(y[1]) * t) * 3.0f) * u + (float(y[2]) * t2) * 3.0f) * u + float(y[3]) * t3;
                // Samples at or past the far edge are pulled onto the last column or row; negative
                // ones are clamped to 0 when the mask is written.
                if (static_cast<int32_t>(px) >= w) px = static_cast<float>(w - 1);
                if (static_cast<int32_t>(py) >= h) py = static_cast<float>(h - 1);
                m[std::max(0, static_cast<int32_t>(py)) * w + std::max(0, static_cast<int32_t>(px))] = 255;
                t = t + 0.005f;
            }
        }
    }
    auto at = [&](int32_t c, int32_t r) -> uint8_t& { return m[r * w + c]; };
    // Interior fill over pixels off the border rows and columns. A zero pixel becomes 255 only if
    // its row has set pixels on both sides and its column has set pixels above and below. The row
    // halfway between the vertical hits must also have set pixels on both sides of the column.
    // Pixels filled earlier in the scan count for later ones.
    for (int32_t yy = 1; yy < h - 1; ++yy) {
        for (int32_t xx = 1; xx < w - 1; ++xx) {
            if (at(xx, yy) != 0) continue;
            int32_t c = xx + 1;
            while (c < w - 1 && at(c, yy) != 255) ++c;
            // Each scan stops at the border, so the check after it tells whether the scan hit a
            // set pixel or ran out.
            if (at(c, yy) != 255) continue;
            c = xx - 1;
            while (c > 0 && at(c, yy) != 255) --c;
            if (at(c, yy) != 255) continue;
            int32_t up = yy - 1;
            while (up > 0 && at(xx, up) != 255) --up;
            if (at(xx, up) != 255) continue;
            int32_t down = yy + 1;
            while (down < h - 1 && at(xx, down) != 255) ++down;
            if (at(xx, down) != 255) continue;
            // Example: hits on rows 10 and 30 give middle row 20. The pixel is rejected if row 20
            // has only zeros on one side of its column.
            const int32_t middle = (up + down) / 2;
            c = xx - 1;
            while (c > 0 && at(c, middle) == 0) --c;
            if (at(c, middle) == 0) continue;
            c = xx + 1;
            while (c < w - 1 && at(c, middle) == 0) ++c;
            if (at(c, middle) == 0) continue;
            at(xx, yy) = 255;
        }
    }
    return m;
}

// Every piece of every grid a new game can cut, in the classic and curly styles, has the mask the
// literal rules give.
TEST_F(MaskTest, EveryCutMatchesTheLiteralRules) {
    const uint32_t sizes[][2] = {{3, 3}, {3, 4}, {4, 4}, {5, 4}, {5, 5}, {5, 6}, {6, 6}, {7, 6}, {7, 7},
                                 {7, 8}, {8, 8}, {8, 9}, {9, 9}, {9, 10}, {10, 10}, {11, 10}, {11, 11},
                                 {12, 11}, {12, 12}, {13, 12}, {13, 13}, {13, 14}, {14, 14}, {15, 14},
                                 {15, 15}, {16, 16}};
    const uint32_t pictures[][2] = {{240, 320}, {180, 240}};
    for (const auto& picture : pictures) {
        for (const auto& size : sizes) {
            for (const bool curly : {false, true}) {
                CutPattern cut;
                cut.width = picture[0];
                cut.height = picture[1];
                // The seed mixes grid size and picture width: 5 x 6 on the 240-wide picture seeds
                // 5 · 100 + 6 + 240 = 746.
                seedRandom(size[0] * 100 + size[1] + picture[0]);
                if (curly)
                    cut.cutCurl(size[0], size[1]);
                else
                    cut.cutClassic(size[0], size[1]);
                for (uint32_t i = 0; i < size[0] * size[1]; ++i) {
                    Piece p;
                    p.buildFromPoints(37, cut.points.get() + i * 37);
                    int32_t w = 0, h = 0;
                    const std::vector<uint8_t> expected = literalMask(cut.points.get() + i * 37, 37, w, h);
                    // Sizes are asserted first, so a mismatch stops the test before masks of
                    // different lengths are compared.
                    ASSERT_EQ(w, p.width);
                    ASSERT_EQ(h, p.height);
                    ASSERT_EQ(expected, maskOf(p)) << (curly ? "curly " : "classic ") << size[0] << "x"
                                                   << size[1] << " piece " << i << " of " << picture[0];
                }
            }
        }
    }
}

TEST_F(MaskTest, DegenerateOutlinesGiveEmptyMasks) {
    struct Case {
        const char* name;
        std::vector<OutlinePoint> points;
        uint16_t width, height;
    };
    std::vector<OutlinePoint> point(37, OutlinePoint{5, 7});
    std::vector<OutlinePoint> line(37, OutlinePoint{5, 7});
    // x cycles 0 to 8 on one row, so the box is 8 - 0 = 8 wide and 0 high.
    for (size_t i = 0; i < line.size(); ++i) line[i].x = int16_t(i % 9);
    const Case cases[] = {{"all points equal", point, 0, 0}, {"one horizontal line", line, 8, 0}};
    for (const Case& c : cases) {
        Piece p;
        p.buildFromPoints(37, c.points.data());
        EXPECT_EQ(c.width, p.width) << c.name;
        EXPECT_EQ(c.height, p.height) << c.name;
    }
    Piece none;
    // With a count of zero, a null point array is passed and the build must give width 0.
    none.buildFromPoints(0, nullptr);
    EXPECT_EQ(0, none.width);
}

TEST_F(MaskTest, ExtendStretchesSolidEdgesOutward) {
    Piece p;
    p.x = 10.0f;
    p.y = 20.0f;
    p.width = 3;
    p.height = 2;
    const uint8_t rows[6] = {255, 0, 255, 0, 255, 0};
    p.mask = std::make_unique<uint8_t[]>(6);
    std::copy_n(rows, 6, p.mask.get());
    // Each new column copies its row's last pixel. Row 0 ends in 255 and is padded 255, 255; row 1
    // ends in 0 and is padded 0, 0. Base size and centre follow: centreX = 10 + 5 / 2 = 12.5.
    p.extendMaskWidth(5);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 255, 255, 255, 0, 255, 0, 0, 0}), maskOf(p));
    EXPECT_EQ(5, p.width);
    EXPECT_EQ(5, p.baseWidth);
    EXPECT_EQ(2, p.baseHeight);
    EXPECT_EQ(12.5f, p.centreX);
    EXPECT_EQ(21.0f, p.centreY);

    // The new rows repeat the last row, 0 255 0 0 0, and centreY becomes 20 + 4 / 2 = 22.
    p.extendMaskHeight(4);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 255, 255, 255, 0, 255, 0, 0, 0,  //
                                    0, 255, 0, 0, 0, 0, 255, 0, 0, 0}),
              maskOf(p));
    EXPECT_EQ(4, p.height);
    EXPECT_EQ(4, p.baseHeight);
    EXPECT_EQ(22.0f, p.centreY);

    const std::vector<uint8_t> before = maskOf(p);
    // Extending to the current size leaves the mask unchanged.
    p.extendMaskWidth(5);
    p.extendMaskHeight(4);
    EXPECT_EQ(before, maskOf(p));

    // fillMask sets the width-by-height bytes, here 6, to 255.
    p.width = 2;
    p.height = 3;
    p.fillMask();
    EXPECT_EQ(std::vector<uint8_t>(6, 255), maskOf(p));
}

TEST_F(MaskTest, CopyPixelsStopsAtTheSourceEdges) {
    std::vector<uint16_t> source(240 * 320);
    // Source values run from 1 upward and are never 0, so a 0 in the copy marks a pixel that was
    // skipped.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i % 65521 + 1);
    const auto sourceAt = [&](int col, int row) { return source[row * 240 + col]; };

    struct Case {
        const char* name;
        float x, y;
        int w, h;
    };
    const Case cases[] = {
        {"inside", 30, 40, 20, 10},
        {"bottom-right corner", 230, 315, 20, 10},
        {"beyond the left and top edges", -5, -3, 20, 10},
        {"wholly beyond the right edge", 245, 10, 20, 10},
        {"wholly below", 10, 330, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Piece p;
        p.x = c.x;
        p.y = c.y;
        p.baseWidth = static_cast<int16_t>(c.w);
        p.baseHeight = static_cast<int16_t>(c.h);
        // The stride passed is twice the 240-pixel width.
        p.copyPixelsClipped(source.data(), 480, 320);
        // Pixels are allocated even when the box lies wholly outside the picture.
        ASSERT_NE(nullptr, p.pixels);
        for (int row = 0; row < c.h; ++row) {
            for (int col = 0; col < c.w; ++col) {
                const int sx = static_cast<int>(c.x) + col, sy = static_cast<int>(c.y) + row;
                // The expected value is the source pixel where the truncated position plus the
                // offset lies inside the picture, and 0 elsewhere. For x = -5, columns 0 to 4 stay
                // 0.
                const bool inside = sx >= 0 && sx < 240 && sy >= 0 && sy < 320;
                ASSERT_EQ(inside ? sourceAt(sx, sy) : 0, p.pixels[row * c.w + col]) << col << "," << row;
            }
        }
    }
}

TEST_F(MaskTest, ClaimKeepsDisputedPixelsWithTheFirstPiece) {
    // Two 3 x 3 pieces overlapping on picture pixel (80, 40) and its column.
    Piece first, second;
    first.x = 78.0f, first.y = 39.0f;
    second.x = 80.0f, second.y = 38.0f;
    for (Piece* p : {&first, &second}) {
        p->width = 3;
        p->height = 3;
        p->fillMask();
    }
    second.mask[0 * 3 + 0] = 0;  // second does not cover (80, 38)
    std::vector<uint8_t> map(240 * 320, 0);
    // Claims run in order. first marks its nine pixels; second then clears each mask pixel whose
    // map pixel is already set, column 80 on rows 39 and 40, and marks the rest.
    first.claimPixels(map.data(), 240, 320);
    second.claimPixels(map.data(), 240, 320);
    EXPECT_EQ(std::vector<uint8_t>(9, 255), maskOf(first));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 0, 255, 255, 0, 255, 255}), maskOf(second));
    EXPECT_EQ(255, map[40 * 240 + 80]);
    // (80, 38) stays unmarked because second's mask was already 0 there and first does not reach
    // row 38.
    EXPECT_EQ(0, map[38 * 240 + 80]);
    EXPECT_EQ(255, map[38 * 240 + 81]);

    // A chain claims through all its pieces; mask pixels outside the map are left alone.
    Piece a, b;
    a.x = 238.0f, a.y = 318.0f;
    b.x = -1.0f, b.y = 0.0f;
    for (Piece* p : {&a, &b}) {
        p->width = 3;
        p->height = 3;
        p->fillMask();
    }
    a.next = &b;
    std::vector<uint8_t> small(240 * 320, 0);
    small[0] = 255;
    // Claiming from a also claims b through next. b's pixel at (0, 0) was already marked, so its
    // mask index 1 becomes 0. Index 0, at x = -1, lies outside the map and stays 255.
    a.claimPixels(small.data(), 240, 320);
    EXPECT_EQ(std::vector<uint8_t>(9, 255), maskOf(a));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 255, 255, 255, 255, 255, 255, 255}), maskOf(b));
    // (239, 319) is one of a's four in-map pixels, and it is now marked.
    EXPECT_EQ(255, small[319 * 240 + 239]);
}

// Every difficulty grid in every grid style on the full picture: after the claims, no picture pixel
// belongs to two pieces. Reports how many pixels of the grid area belong to none.
TEST_F(MaskTest, ClaimedPiecesNeverOverlapAtHome) {
    const uint8_t kGrids[26][2] = {{3, 3},   {3, 4},   {4, 4},   {5, 4},   {5, 5},   {5, 6},   {6, 6},
                                   {7, 6},   {7, 7},   {7, 8},   {8, 8},   {8, 9},   {9, 9},   {9, 10},
                                   {10, 10}, {11, 10}, {11, 11}, {12, 11}, {12, 12}, {13, 12}, {13, 13},
                                   {13, 14}, {14, 14}, {15, 14}, {15, 15}, {16, 16}};
    const char* const kStyles[] = {"rectangular", "classic", "curly"};
    std::string report;
    for (int style = 0; style < 3; ++style) {
        report += std::string(kStyles[style]) + " uncovered:";
        for (const auto& grid : kGrids) {
            const uint32_t columns = grid[0], rows = grid[1];
            CutPattern cut;
            cut.width = 240;
            cut.height = 320;
            seedRandom(columns * 100 + rows);
            if (style == 0) cut.cutRect(columns, rows);
            if (style == 1) cut.cutClassic(columns, rows);
            if (style == 2) cut.cutCurl(columns, rows);
            const uint32_t count = columns * rows;
            auto pieces = std::make_unique<Piece[]>(count);
            std::vector<uint8_t> map(240 * 320, 0);
            std::vector<uint8_t> owners(240 * 320, 0);
            // Each piece claims right after it is built, so pieces earlier in the array keep any
            // pixel they share with later ones.
            for (uint32_t i = 0; i < count; ++i) {
                pieces[i].buildFromPoints(cut.pointsPerPiece, cut.points.get() + i * cut.pointsPerPiece);
                pieces[i].claimPixels(map.data(), 240, 320);
            }
            for (uint32_t i = 0; i < count; ++i) {
                const Piece& p = pieces[i];
                for (int row = 0; row < p.height; ++row) {
                    for (int col = 0; col < p.width; ++col) {
                        // Pieces here are never moved, so each mask pixel counts at its truncated
                        // home position in the picture.
                        if (p.mask[row * p.width + col] != 0) ++owners[(row + int(p.y)) * 240 + int(p.x) + col];
                    }
                }
            }
            uint32_t overlaps = 0, uncovered = 0;
            // The grid area is the largest multiple of the cell size that fits. For 7 columns, 240
            // / 7 = 34 gives 238, so the last two columns are not counted as uncovered.
            const uint32_t areaW = (240 / columns) * columns, areaH = (320 / rows) * rows;
            for (uint32_t y = 0; y < 320; ++y) {
                for (uint32_t x = 0; x < 240; ++x) {
                    const uint8_t n = owners[y * 240 + x];
                    if (n > 1) ++overlaps;
                    if (n == 0 && x < areaW && y < areaH) ++uncovered;
                    // A picture pixel is marked in the map exactly when at least one remaining
                    // mask pixel covers it.
                    ASSERT_EQ(n != 0, map[y * 240 + x] != 0);
                }
            }
            EXPECT_EQ(0u, overlaps) << kStyles[style] << " " << columns << "x" << rows;
            // Only rectangular cuts must cover the whole grid area; the uncovered counts for
            // classic and curly cuts are reported, not checked.
            if (style == 0) {
                EXPECT_EQ(0u, uncovered) << columns << "x" << rows;
            }
            report += " " + std::to_string(columns) + "x" + std::to_string(rows) + "=" + std::to_string(uncovered);
        }
        report += "\n";
    }
    std::printf("%s", report.c_str());
    // The report is also written as a test property in the test framework's output.
    RecordProperty("uncovered", report);
}

}  // namespace
