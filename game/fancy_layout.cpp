// The fancy style: the picture is covered with shelves of figure rectangles. Each rectangle holds one of
// the catalogue's figures, split into its parts plus the frame piece around them; where a figure does not
// fit at the picture's right or bottom edge a plain rectangle takes its place. Pieces find their
// neighbours by touching each other on a map of the picture that records which piece owns each pixel.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "game/puzzle_board.h"
#include "gfx/draw.h"
#include "gfx/figure_masks.h"
#include "platform/random.h"

namespace {

// One piece to be created, in creation order.
struct LayoutNode {
    uint32_t source = 0;  // figure 0..11, or 12 + part number
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t stretchWidth = 0;  // 0, or the width the mask is widened to at the picture's right edge
    uint16_t stretchHeight = 0;
};

// A figure whose outline is missing never fits, so its place becomes a plain rectangle.
constexpr int32_t kNoFigure = 0xFFFF;

struct Catalogue {
    const FigureMasks* masks;

    const ShapeMask* outline(uint32_t f) const {
        if (masks == nullptr) return nullptr;
        const ShapeMask& m = masks->figures[f].outline;
        return m.mask != nullptr && m.width > 0 && m.height > 0 ? &m : nullptr;
    }
    int32_t width(uint32_t f) const { return outline(f) != nullptr ? outline(f)->width : kNoFigure; }
    int32_t height(uint32_t f) const { return outline(f) != nullptr ? outline(f)->height : kNoFigure; }
    const ShapeMask* part(uint32_t p) const {
        if (masks == nullptr || p >= kFigurePartCount) return nullptr;
        const ShapeMask& m = masks->parts[p];
        return m.mask != nullptr ? &m : nullptr;
    }
};

void figureOrder(uint8_t (&order)[kFigureCount]) {
    for (int i = 0; i < kFigureCount; ++i) order[i] = static_cast<uint8_t>(i);
    if (randomMod(2) != 0) {
        order[8] = 9;
        order[9] = 8;
    }
    switch (randomMod(4)) {
        case 0: order[0] = 1, order[1] = 0; break;
        case 1: order[1] = 2, order[2] = 1; break;
        case 2: order[0] = 2, order[2] = 0; break;
        default: order[1] = 3, order[3] = 1; break;
    }
    // Replaces the first choice whenever both happen.
    if (randomMod(2) != 0) {
        order[6] = 8;
        order[7] = 9;
        order[8] = 6;
        order[9] = 7;
    }
}

// The working state of one layout: the picture size, the owner map and the skyline.
struct Layout {
    Catalogue catalogue;
    int32_t W;
    int32_t H;
    std::vector<uint8_t> owner;     // 0 no piece, k piece k - 1
    std::vector<uint16_t> skyline;  // how far down each column is filled
    std::vector<LayoutNode> nodes;
    uint32_t pieceCount = 0;

    // The first figure of the order after position e, wrapping round, that fits at (x, y); unless the
    // shelf is just starting, it must also be as tall as figure number e.
    bool findFit(const uint8_t (&order)[kFigureCount], uint32_t e, int32_t x, int32_t y, uint32_t& f) const {
        const auto fits = [&](uint32_t g) {
            return y + catalogue.height(g) < H && x + catalogue.width(g) < W &&
                   (x == 0 || catalogue.height(g) == catalogue.height(e));
        };
        for (uint32_t i = e + 1; i < kFigureCount; ++i)
            if (fits(order[i])) return f = order[i], true;
        for (uint32_t i = 0; i < e; ++i)
            if (fits(order[i])) return f = order[i], true;
        return false;
    }

    void fillRectangle(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t value) {
        for (int32_t j = 0; j < h; ++j)
            std::memset(&owner[static_cast<size_t>(y + j) * W + x], value, static_cast<size_t>(w));
    }

    // Places figure f (or the plain rectangle in its place) at (x, y); returns how far x moves on.
    int32_t place(uint32_t f, int32_t x, int32_t y) {
        const int32_t fw = catalogue.width(f), fh = catalogue.height(f);
        LayoutNode node;
        node.source = f;
        node.x = static_cast<int16_t>(x);
        node.y = static_cast<int16_t>(y);
        int32_t w = x + fw >= W ? W - x - 1 : fw;
        int32_t h = y + fh >= H ? H - y - 1 : fh;
        const bool whole = w >= fw && h >= fh;
        if (whole) {
            ++pieceCount;
            stampMask(*catalogue.outline(f), owner.data(), W, x, y, static_cast<uint32_t>(w),
                      static_cast<uint32_t>(h), static_cast<uint8_t>(pieceCount));
            // A figure that ends within 10 pixels of an edge has its mask stretched to that edge.
            if (y + h > H - 10) node.stretchHeight = static_cast<uint16_t>(H - y - 1);
            if (x + w > W - 10) node.stretchWidth = static_cast<uint16_t>(W - x - 1);
        } else {
            // A plain rectangle reaches to the edge rather than leave a sliver.
            if (y + h > H - 10) h = H - y - 1;
            if (x + w > W - 10) w = W - x - 1;
            ++pieceCount;
            fillRectangle(x, y, w, h, static_cast<uint8_t>(pieceCount));
        }
        node.width = static_cast<uint16_t>(w);
        node.height = static_cast<uint16_t>(h);
        const uint16_t grow = node.stretchHeight != 0 ? node.stretchHeight : static_cast<uint16_t>(h);
        for (int32_t k = 0; k < w; ++k) skyline[static_cast<size_t>(x + k)] += grow;
        nodes.push_back(node);

        if (whole) {
            const FigureMask& figure = catalogue.masks->figures[f];
            for (uint32_t j = 0; j < figure.partCount && j < 4; ++j) {
                LayoutNode part = node;
                part.source = 12u + figure.partIndex[j];
                nodes.push_back(part);
                ++pieceCount;
                // Parts are stamped after their figure and take over the pixels they share with it.
                if (const ShapeMask* mask = catalogue.part(figure.partIndex[j]))
                    stampMask(*mask, owner.data(), W, x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                              static_cast<uint8_t>(pieceCount));
            }
        }
        return node.stretchWidth != 0 ? node.stretchWidth : w;
    }

    void run() {
        uint8_t order[kFigureCount];
        figureOrder(order);
        uint32_t e = 0;
        int32_t y = 0;
        for (;;) {
            // Skip figures too tall for the picture. When none is short enough, the shelf is laid out
            // as a plain rectangle instead of searching for ever.
            for (int tries = 0; tries < kFigureCount && catalogue.height(order[e]) >= H; ++tries)
                e = (e + 1) % kFigureCount;
            int32_t x = 0;
            uint32_t f = order[e];
            // Half of the shelves that would start with the leaf start with the next figure.
            if (randomMod(2) != 0 && f == 4) {
                e = (e + 1) % kFigureCount;
                f = order[e];
            }
            if (y >= H - 1) break;
            while (x < W - 1) {
                if (y + catalogue.height(f) >= H || x + catalogue.width(f) >= W) findFit(order, e, x, y, f);
                x += place(f, x, y);
                const uint32_t next = (e + 1) % kFigureCount;
                if (catalogue.height(order[next]) == catalogue.height(f)) {
                    e = next;
                    f = order[next];
                }
            }
            for (const uint16_t level : skyline) y = std::max<int32_t>(y, level);
            std::fill(skyline.begin(), skyline.end(), static_cast<uint16_t>(y));
            e = (e + 1) % kFigureCount;
        }
    }
};

// Creates the piece of one layout node at its home, with its mask and its pixels out of the picture.
void makeFancyPiece(Piece& piece, uint32_t i, const LayoutNode& node, const Catalogue& catalogue,
                    const uint16_t* picture, int32_t pitch, int32_t pictureHeight) {
    piece.x = piece.homeX = static_cast<float>(node.x);
    piece.y = piece.homeY = static_cast<float>(node.y);
    piece.index = i;
    piece.centreX = piece.x + static_cast<float>(node.width) * 0.5f;
    piece.centreY = piece.y + static_cast<float>(node.height) * 0.5f;
    piece.width = node.width;
    piece.height = node.height;
    piece.baseWidth = static_cast<int16_t>(node.width);
    piece.baseHeight = static_cast<int16_t>(node.height);
    if (node.source >= 12) {
        piece.maskNumber = static_cast<uint8_t>(node.source - 12);
        piece.copyMaskFrom(catalogue.part(node.source - 12));
    } else {
        piece.maskNumber = static_cast<uint8_t>(node.source);
        const ShapeMask* outline = catalogue.outline(node.source);
        if (outline == nullptr || node.height < outline->height || node.width < outline->width) {
            piece.fillMask();
        } else {
            piece.isWholeFigure = true;
            piece.copyMaskFrom(outline);
        }
    }
    if (node.stretchWidth != 0) piece.extendMaskWidth(node.stretchWidth);
    if (node.stretchHeight != 0) piece.extendMaskHeight(node.stretchHeight);
    piece.copyPixelsClipped(picture, pitch, pictureHeight);
    piece.initNeighbourLists(i);
}

// Two pieces are neighbours where a pixel owned by one lies on or beside the other's mask, within one
// pixel of the other's rectangle. The owner is looked at first, since most of a rectangle is the
// piece's own; a piece already made a neighbour is not looked for again, as adding it twice changes
// nothing.
void findFancyNeighbours(Piece* pieces, uint32_t pieceCount, const Layout& layout) {
    const int32_t W = layout.W, H = layout.H;
    for (uint32_t i = 0; i < pieceCount; ++i) {
        const LayoutNode& node = layout.nodes[i];
        const int32_t right = std::min(node.x + node.width, W - 1);
        const int32_t bottom = std::min(node.y + node.height, H - 1);
        bool added[256] = {};
        for (int32_t py = std::max(node.y - 1, 0); py <= bottom; ++py) {
            const uint8_t* owners = layout.owner.data() + static_cast<size_t>(py) * W;
            for (int32_t px = std::max(node.x - 1, 0); px <= right; ++px) {
                const uint32_t k = owners[px];
                if (k == 0 || k == i + 1 || k > pieceCount || added[k]) continue;
                if (!pieces[i].touchesMask(px - node.x, py - node.y)) continue;
                pieces[i].addNeighbour(pieces[k - 1]);
                added[k] = true;
            }
        }
    }
}

}  // namespace

bool PuzzleBoard::layoutFancy() {
    Layout layout{Catalogue{figures}, pictureWidth, pictureHeight, {}, {}, {}, 0};
    layout.owner.assign(static_cast<size_t>(pictureWidth) * pictureHeight, 0);
    layout.skyline.assign(pictureWidth, 0);
    layout.run();
    layout.skyline = {};
    showProgressValue(180);

    pieceCount = layout.pieceCount;
    if (!allocatePieces()) return false;
    const int32_t pitch = 2 * pictureWidth;
    for (uint32_t i = 0; i < pieceCount; ++i)
        makeFancyPiece(pieces[i], i, layout.nodes[i], layout.catalogue, picture.get(), pitch, pictureHeight);
    showProgressValue(160);
    findFancyNeighbours(pieces.get(), pieceCount, layout);
    showProgressValue(140);
    return true;
}

void PuzzleBoard::scatterFancy(int16_t (&fillLevels)[320]) {
    // Bounds of the random places; a piece stretched past them still lands on the screen.
    const auto bound = [](int32_t n) { return static_cast<uint32_t>(n < 1 ? 1 : n); };
    const auto moveTo = [](Piece& piece, int32_t x, int32_t y) {
        piece.moveBy(x - static_cast<int32_t>(piece.x), y - static_cast<int32_t>(piece.y));
    };
    int32_t c = 0;
    for (uint32_t i = 0; i < pieceCount; ++i) {
        Piece& piece = pieces[i];
        const int32_t bw = piece.baseWidth, bh = piece.baseHeight;
        if (piece.isWholeFigure) {
            if (c + bh >= 332) c = 0;
            if (fillLevels[c] <= 150) {
                moveTo(piece, 62 + fillLevels[c], c);
                for (int32_t k = 0; k < bh && c + k <= 319; ++k)
                    fillLevels[c + k] = static_cast<int16_t>(fillLevels[c + k] + bw);
                c += bh;
                if (c > 294) c = 0;
            } else {
                const int32_t y = static_cast<int32_t>(randomMod(bound(320 - bh)));
                const int32_t x = 50 + static_cast<int32_t>(randomMod(bound(190 - bw)));
                moveTo(piece, x, y);
            }
        } else {
            int32_t x = static_cast<int32_t>(randomMod(30));
            int32_t y = static_cast<int32_t>(randomMod(bound(320 - bh)));
            // Keep every corner out of the closed game menu's tab.
            if (x < kMenuTabWidth && y < kMenuTabHeight) {
                x += kMenuTabWidth;
                y += kMenuTabHeight;
            }
            moveTo(piece, x, y);
        }
    }
}
