// The fancy style: shelves of figure rectangles over the picture, plain rectangles where figures do not
// fit, the stretch to the edges, parts following their figure, neighbours found on the owner map, the
// scatter, and the coverage of every preset by the real catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/puzzle_board.h"
#include "gfx/figure_masks.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "screens/picture_catalogue.h"
#include "game_test_fixtures.h"

namespace {

const std::string kAssetFolder = TAVORINEX_SOURCE_DIR "/assets";

void setMask(ShapeMask& mask, uint16_t w, uint16_t h, const std::function<bool(int, int)>& inside) {
    mask.mask = std::make_unique<uint8_t[]>(static_cast<size_t>(w) * h);
    mask.width = w;
    mask.height = h;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) mask.mask[r * w + c] = inside(c, r) ? 255 : 0;
}

// Every figure w x h: a frame around a centred square that two parts share, left half and right half.
void squareCatalogue(FigureMasks& masks, uint16_t w, uint16_t h) {
    const int left = w / 4, top = h / 4, right = w - w / 4, bottom = h - h / 4, middle = w / 2;
    const auto inSquare = [=](int c, int r) { return c >= left && c < right && r >= top && r < bottom; };
    for (int f = 0; f < kFigureCount; ++f) {
        setMask(masks.figures[f].outline, w, h, [&](int c, int r) { return !inSquare(c, r); });
        masks.figures[f].partCount = 2;
        masks.figures[f].partIndex[0] = static_cast<uint8_t>(2 * f);
        masks.figures[f].partIndex[1] = static_cast<uint8_t>(2 * f + 1);
        setMask(masks.parts[2 * f], w, h, [&](int c, int r) { return inSquare(c, r) && c < middle; });
        setMask(masks.parts[2 * f + 1], w, h, [&](int c, int r) { return inSquare(c, r) && c >= middle; });
    }
}

uint32_t positionColour(uint32_t x, uint32_t y) { return ((x * 5) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 0x40; }

class FancyTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset({});
        clearRandomScript();
    }
    void TearDown() override {
        clearRandomScript();
        setAssetFolder("");
    }

    std::string picture(uint32_t w, uint32_t h) {
        const std::string path = temp.path + "/picture_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
        fixtures::writeBmp24(path, w, h, positionColour);
        return path;
    }

    // Lays out a picture of w x h (not wider than tall) with every random draw 0.
    void layOut(PuzzleBoard& board, const FigureMasks& masks, uint32_t w, uint32_t h) {
        board.figures = &masks;
        ASSERT_TRUE(board.loadPicture(picture(w, h), true));
        ASSERT_EQ(board.pictureWidth, w);
        scriptRandomValues(std::vector<uint32_t>(400, 0).data(), 400);
        ASSERT_TRUE(board.layoutFancy());
    }

    fixtures::TempFolder temp{"fancy"};
};

struct Box {
    int32_t x, y, w, h;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}
Box homeBox(const Piece& p) {
    return Box{static_cast<int32_t>(p.homeX), static_cast<int32_t>(p.homeY), p.baseWidth, p.baseHeight};
}

TEST_F(FancyTest, PictureNarrowerThanEveryFigureBecomesHorizontalStrips) {
    FigureMasks masks;
    squareCatalogue(masks, 50, 30);
    PuzzleBoard board;
    layOut(board, masks, 40, 100);
    // Each shelf is one rectangle widened to the edge; the last one is lengthened to it.
    const std::vector<Box> expected = {{0, 0, 39, 30}, {0, 30, 39, 30}, {0, 60, 39, 30}, {0, 90, 39, 9}};
    ASSERT_EQ(board.pieceCount, expected.size());
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = board.pieces[i];
        EXPECT_EQ(homeBox(p), expected[i]) << i;
        EXPECT_FALSE(p.isWholeFigure);
        EXPECT_TRUE(std::all_of(p.mask.get(), p.mask.get() + p.width * p.height, [](uint8_t m) { return m == 255; }));
    }
}

TEST_F(FancyTest, FiguresWithinNinePixelsOfTheEdgeStretchToIt) {
    struct Case {
        uint32_t pictureW;
        Box firstFigure;  // its piece after the stretch
        Box nextPiece;
    };
    const Case cases[] = {
        {59, {0, 0, 58, 40}, {0, 0, 58, 40}},  // ends 9 short: widened, and its parts with it
        {60, {0, 0, 50, 40}, {0, 0, 50, 40}},  // ends 10 short: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictureW);
        FigureMasks masks;
        squareCatalogue(masks, 50, 40);
        PuzzleBoard board;
        layOut(board, masks, c.pictureW, 100);
        const Piece& figure = board.pieces[0];
        EXPECT_TRUE(figure.isWholeFigure);
        EXPECT_EQ(homeBox(figure), c.firstFigure);
        EXPECT_EQ(homeBox(board.pieces[1]), c.nextPiece);
        EXPECT_FLOAT_EQ(figure.centreX, static_cast<float>(c.firstFigure.w) * 0.5f);
        // The widened mask repeats the solid last column out to the edge.
        for (int r = 0; r < figure.height; ++r)
            EXPECT_EQ(figure.mask[r * figure.width + figure.width - 1], 255) << r;
        if (c.pictureW == 60) {
            // The rest of the shelf is a 9-pixel plain rectangle reaching the last column but one.
            EXPECT_EQ(homeBox(board.pieces[3]), (Box{50, 0, 9, 40}));
            EXPECT_FALSE(board.pieces[3].isWholeFigure);
        }
    }
}

TEST_F(FancyTest, PartsFollowTheirFigureAtItsRectangleAndNeighboursTouch) {
    FigureMasks masks;
    squareCatalogue(masks, 20, 20);
    PuzzleBoard board;
    layOut(board, masks, 43, 62);
    // Three shelves of two figures, each followed by its two parts; the right column and the last
    // shelf stretch to the edges.
    ASSERT_EQ(board.pieceCount, 18u);
    // With every draw 0 the order swaps its first two figures; a shelf goes on along the order after
    // each placement, and the next shelf starts one further.
    const uint8_t kFigures[6] = {1, 0, 3, 4, 6, 7};
    for (uint32_t f = 0; f < 6; ++f) {
        const Piece& figure = board.pieces[3 * f];
        SCOPED_TRACE(f);
        EXPECT_TRUE(figure.isWholeFigure);
        EXPECT_EQ(figure.maskNumber, kFigures[f]);
        EXPECT_EQ(homeBox(figure).x, static_cast<int32_t>(f % 2) * 20);
        EXPECT_EQ(homeBox(figure).y, static_cast<int32_t>(f / 2) * 20);
        for (uint32_t j = 1; j <= 2; ++j) {
            const Piece& part = board.pieces[3 * f + j];
            EXPECT_FALSE(part.isWholeFigure);
            EXPECT_EQ(part.maskNumber, masks.figures[figure.maskNumber].partIndex[j - 1]);
            EXPECT_EQ(homeBox(part), homeBox(figure));
        }
    }
    EXPECT_EQ(board.pieces[3].width, 22);    // 43 - 20 - 1
    EXPECT_EQ(board.pieces[12].height, 21);  // 62 - 40 - 1
    // A part's box grows with its figure, but its mask does not: its last column and row are empty.
    const Piece& part = board.pieces[17];
    EXPECT_EQ(part.width, 22);
    EXPECT_EQ(part.height, 21);
    for (int r = 0; r < part.height; ++r) EXPECT_EQ(part.mask[r * part.width + part.width - 1], 0) << r;

    const auto neighbours = [&](uint32_t i) {
        const Piece& p = board.pieces[i];
        return std::set<uint32_t>(p.neighbours.get(), p.neighbours.get() + p.neighbourCount);
    };
    const std::pair<uint32_t, std::set<uint32_t>> expected[] = {
        {0, {1, 2, 3, 6}},         // its parts, the frame to the right and the frame below
        {1, {0, 2}},               // a part touches its frame and the other part only
        {4, {3, 5}},
        {3, {0, 4, 5, 9}},         // not the frame diagonally below
        {9, {3, 6, 10, 11, 15}},
        {12, {6, 13, 14, 15}},
        {17, {15, 16}},
    };
    for (const auto& [piece, set] : expected) EXPECT_EQ(neighbours(piece), set) << "piece " << piece;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        EXPECT_EQ(board.pieces[i].groupId, i);
        EXPECT_TRUE(board.pieces[i].isLeader);
    }
}

TEST_F(FancyTest, TouchesMaskLooksAtThePixelAndItsFourNeighbours) {
    Piece p;
    p.width = 3;
    p.height = 3;
    p.fillMask();
    std::fill(p.mask.get(), p.mask.get() + 9, uint8_t{0});
    p.mask[4] = 255;  // the centre only
    struct Case {
        int32_t dx, dy;
        bool touches;
    };
    const Case cases[] = {{1, 1, true},  {0, 1, true},  {2, 1, true},   {1, 0, true},   {1, 2, true},
                          {0, 0, false}, {2, 2, false}, {1, -1, false}, {1, 3, false},  {-1, 1, false},
                          {3, 1, false}, {0, -1, false}};
    for (const Case& c : cases) EXPECT_EQ(p.touchesMask(c.dx, c.dy), c.touches) << c.dx << ", " << c.dy;
    // Below the mask's last row a pixel still touches the row above it when the column lies inside.
    p.mask[7] = 255;
    EXPECT_TRUE(p.touchesMask(1, 3));
}

TEST_F(FancyTest, ScatterStacksFiguresInColumnsThenPlacesThemAtRandom) {
    PuzzleBoard board;
    board.pieceCount = 18;
    ASSERT_TRUE(board.allocatePieces());
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        Piece& p = board.pieces[i];
        p.isWholeFigure = i < 16;
        p.baseWidth = p.baseHeight = 60;
        p.width = p.height = 60;
        p.x = 3.25f;
        p.y = 7.5f;
    }
    // Random places of figure 15 (y, x), then of the two rectangles (x, y each).
    scriptRandomValues({100, 20, 5, 20, 29, 7});
    int16_t levels[320] = {};
    board.scatterFancy(levels);
    for (uint32_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int32_t>(board.pieces[i].x), 62 + 60 * static_cast<int32_t>(i / 5));
        EXPECT_EQ(static_cast<int32_t>(board.pieces[i].y), 60 * static_cast<int32_t>(i % 5));
        EXPECT_FLOAT_EQ(board.pieces[i].x - static_cast<float>(static_cast<int32_t>(board.pieces[i].x)), 0.25f);
    }
    EXPECT_EQ(levels[0], 180);
    EXPECT_EQ(levels[299], 180);
    EXPECT_EQ(levels[300], 0);
    const std::pair<int32_t, int32_t> rest[] = {{50 + 20, 100}, {5 + 13, 20 + 41}, {29, 7}};
    for (uint32_t i = 15; i < 18; ++i) {
        EXPECT_EQ(static_cast<int32_t>(board.pieces[i].x), rest[i - 15].first) << i;
        EXPECT_EQ(static_cast<int32_t>(board.pieces[i].y), rest[i - 15].second) << i;
    }
}

TEST_F(FancyTest, WideFigurePlacedAtRandomStaysOnTheScreen) {
    PuzzleBoard board;
    board.pieceCount = 1;
    ASSERT_TRUE(board.allocatePieces());
    Piece& p = board.pieces[0];
    p.isWholeFigure = true;
    p.baseWidth = 230;  // stretched past the band's 190 pixels
    p.baseHeight = 319;
    int16_t levels[320] = {};
    levels[0] = 151;
    scriptRandomValues({12345, 6789});
    board.scatterFancy(levels);
    EXPECT_EQ(p.x, 50.0f);
    EXPECT_EQ(p.y, 0.0f);
}

// A catalogue whose every figure is taller than the picture would keep the shelf's first step
// searching for ever: the picture is then cut into plain rectangles.
TEST_F(FancyTest, NoFigureShortEnoughGivesPlainRectangles) {
    struct Case {
        uint16_t figureW, figureH;
        bool loaded;
    };
    const Case cases[] = {{30, 200, true}, {0, 0, false}};
    for (const Case& c : cases) {
        FigureMasks masks;
        if (c.loaded) squareCatalogue(masks, c.figureW, c.figureH);
        PuzzleBoard board;
        layOut(board, masks, 90, 120);
        ASSERT_GE(board.pieceCount, 1u);
        for (uint32_t i = 0; i < board.pieceCount; ++i) EXPECT_FALSE(board.pieces[i].isWholeFigure) << i;
        // The rectangles cover everything but the last row and column.
        std::vector<int> cover(90 * 120, 0);
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            const Box b = homeBox(board.pieces[i]);
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) ++cover[y * 90 + x];
        }
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 90; ++x) ASSERT_EQ(cover[y * 90 + x], (x < 89 && y < 119) ? 1 : 0) << x << ", " << y;
    }
}

// The real catalogue over every preset and several seeds: each pixel belongs to at most one piece, the
// last row and column to none, and the only other pixels left out lie below a shorter rectangle of a
// shelf. Pieces carry the picture's own pixels.
TEST_F(FancyTest, RealCatalogueCoversEveryPresetOnce) {
    setAssetFolder(kAssetFolder);
    FigureMasks masks;
    masks.load();
    for (uint32_t preset = 0; preset < kPresetCount; ++preset) {
        for (uint32_t seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(std::string(kPresetPictures[preset]) + " seed " + std::to_string(seed));
            PuzzleBoard board;
            board.figures = &masks;
            seedRandom(seed);
            ASSERT_TRUE(board.newGame(kPresetPictures[preset], kStyleFancy, false, false, 3, 3));
            EXPECT_EQ(board.flags, kStyleFancy);
            EXPECT_LE(board.pieceCount, 255u);
            EXPECT_GT(board.pieceCount, 9u);
            const int32_t W = board.pictureWidth, H = board.pictureHeight;
            std::vector<int> cover(static_cast<size_t>(W) * H, 0);
            std::vector<bool> inBox(static_cast<size_t>(W) * H, false);
            for (uint32_t i = 0; i < board.pieceCount; ++i) {
                const Piece& p = board.pieces[i];
                const Box b = homeBox(p);
                ASSERT_GE(b.x, 0);
                ASSERT_GE(b.y, 0);
                ASSERT_LE(b.x + b.w, W);
                ASSERT_LE(b.y + b.h, H);
                for (int r = 0; r < b.h; ++r)
                    for (int c = 0; c < b.w; ++c) {
                        inBox[static_cast<size_t>(b.y + r) * W + b.x + c] = true;
                        if (p.mask[r * b.w + c] != 0) ++cover[static_cast<size_t>(b.y + r) * W + b.x + c];
                    }
                // Top-left corners land on the screen, outside the menu tab.
                EXPECT_TRUE(p.x >= 0 && p.x < 240 && p.y >= 0 && p.y < 320) << i;
                EXPECT_FALSE(p.x < 13 && p.y < 41) << i;
            }
            int gaps = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const size_t at = static_cast<size_t>(y) * W + x;
                    if (x == W - 1 || y == H - 1) {
                        ASSERT_EQ(cover[at], 0) << x << ", " << y;
                    } else if (inBox[at]) {
                        ASSERT_EQ(cover[at], 1) << x << ", " << y;
                    } else {
                        ASSERT_EQ(cover[at], 0) << x << ", " << y;
                        ASSERT_GT(y, 0);
                        ASSERT_TRUE(inBox[at - W] || cover[at - W] == 0) << x << ", " << y;
                        ++gaps;
                    }
                }
            // A gap is a shelf's leftover: never more than a small share of the picture.
            EXPECT_LT(gaps, W * H / 10);
        }
    }
}

TEST_F(FancyTest, NewGameShowsItsProgressAndTurnsPiecesWithRotation) {
    setAssetFolder(kAssetFolder);
    FigureMasks masks;
    masks.load();
    PuzzleBoard board;
    board.figures = &masks;
    std::vector<int32_t> shown;
    board.showProgress = [](void* context, int32_t value) {
        static_cast<std::vector<int32_t>*>(context)->push_back(value);
    };
    board.progressContext = &shown;
    seedRandom(5);
    ASSERT_TRUE(board.newGame(kPresetPictures[0], kStyleFancy, true, false, 16, 16));
    EXPECT_EQ(shown, (std::vector<int32_t>{200, 180, 160, 140, 100, 90, 80}));
    EXPECT_EQ(board.flags, kStyleFancy | kRotationOn);
    EXPECT_TRUE(board.active);
    EXPECT_EQ(board.picture, nullptr);
    uint32_t turned = 0;
    for (uint32_t i = 0; i < board.pieceCount; ++i) turned += board.pieces[i].rotation != 0;
    EXPECT_GT(turned, 0u);
    // Offsets are the differences of the centres as laid out, turned with their pieces.
    for (uint32_t i = 0; i < board.pieceCount; ++i) EXPECT_LE(board.pieces[i].neighbourCount, board.pieceCount);
}

}  // namespace
