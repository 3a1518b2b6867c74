// Mask operations of built pieces: the full mask, stretching a mask to a larger box, copying the piece's
// pixels out of its picture, and sharing out the pixels that two neighbouring outlines both cover.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "gfx/image.h"
#include "pieces/piece.h"
#include "pieces/piece_mask.h"

namespace {

constexpr uint8_t kSolid = 255;

}  // namespace

void Piece::copyMaskFrom(const ShapeMask* shape) {
    const size_t size = static_cast<size_t>(width) * height;
    imageChanged();
    // If the allocation fails the mask stays null, and drawAlone, drawPieceEdge and claimPixels
    // all skip a piece without a mask.
    mask.reset(new (std::nothrow) uint8_t[size]);
    if (mask == nullptr) return;
    std::memset(mask.get(), 0, size);
    if (shape == nullptr || shape->mask == nullptr) return;
    // The shape is cut to the box: a 36 x 34 shape in a 40 x 30 box copies 30 rows of 36 bytes and
    // leaves the last 4 columns 0.
    const uint32_t rows = std::min<uint32_t>(height, shape->height);
    const uint32_t columns = std::min<uint32_t>(width, shape->width);
    for (uint32_t j = 0; j < rows; ++j)
        std::memcpy(&mask[static_cast<size_t>(j) * width], shape->mask.get() + static_cast<size_t>(j) * shape->width,
                    columns);
}

void Piece::fillMask() {
    imageChanged();
    const size_t size = static_cast<size_t>(width) * height;
    mask.reset(new (std::nothrow) uint8_t[size]);
    if (mask != nullptr) std::memset(mask.get(), kSolid, size);
}

namespace {

// The stretched box becomes the size as built, and the centre is reset to the box's middle from
// the current position; for example, x 10 and width 41 give centreX 30.5.
void takeStretchedSize(Piece& piece) {
    piece.baseWidth = static_cast<int16_t>(piece.width);
    piece.baseHeight = static_cast<int16_t>(piece.height);
    piece.centreX = static_cast<float>(piece.width) * 0.5f + piece.x;
    piece.centreY = static_cast<float>(piece.height) * 0.5f + piece.y;
}

}  // namespace

void Piece::extendMaskWidth(uint16_t newWidth) {
    // A width that does not grow is ignored, and a failed allocation changes nothing, since the
    // old mask is replaced only at the end.
    if (newWidth <= width) return;
    std::unique_ptr<uint8_t[]> stretched(new (std::nothrow) uint8_t[static_cast<size_t>(newWidth) * height]);
    if (stretched == nullptr) return;
    std::memset(stretched.get(), 0, static_cast<size_t>(newWidth) * height);
    if (mask != nullptr) {
        for (uint32_t row = 0; row < height; ++row) {
            const uint8_t* from = &mask[static_cast<size_t>(row) * width];
            uint8_t* to = &stretched[static_cast<size_t>(row) * newWidth];
            std::memcpy(to, from, width);
            // When widening from 20 to 24, a row whose last byte is solid gains 4 solid bytes, and
            // a row that ends transparent gains 4 zeros.
            if (width > 0 && from[width - 1] != 0) std::memset(to + width, kSolid, newWidth - width);
        }
    }
    imageChanged();
    mask = std::move(stretched);
    width = newWidth;
    takeStretchedSize(*this);
}

void Piece::extendMaskHeight(uint16_t newHeight) {
    if (newHeight <= height) return;
    std::unique_ptr<uint8_t[]> stretched(new (std::nothrow) uint8_t[static_cast<size_t>(width) * newHeight]);
    if (stretched == nullptr) return;
    std::memset(stretched.get(), 0, static_cast<size_t>(width) * newHeight);
    // Without a row to stretch from, the new mask stays all transparent.
    if (mask != nullptr && height > 0) {
        std::memcpy(stretched.get(), mask.get(), static_cast<size_t>(width) * height);
        const uint8_t* last = &mask[static_cast<size_t>(height - 1) * width];
        for (uint32_t col = 0; col < width; ++col) {
            if (last[col] == 0) continue;
            // Each solid byte of the last row becomes a solid column down to the new height.
            for (uint32_t row = height; row < newHeight; ++row)
                stretched[static_cast<size_t>(row) * width + col] = kSolid;
        }
    }
    imageChanged();
    mask = std::move(stretched);
    height = newHeight;
    takeStretchedSize(*this);
}

bool Piece::touchesMask(int32_t dx, int32_t dy) const {
    if (mask == nullptr) return false;
    const int32_t w = width, h = height;
    const auto solid = [&](int32_t col, int32_t row) {
        return col >= 0 && col < w && row >= 0 && row < h && mask[static_cast<size_t>(row) * w + col] != 0;
    };
    // The vertical test needs dx inside the mask and the horizontal one needs dy inside it: at dx
    // = width, one past the right edge, only solid(width - 1, dy) can answer true.
    if (dx >= 0 && dx < w && (solid(dx, dy) || solid(dx, dy + 1) || solid(dx, dy - 1))) return true;
    return dy >= 0 && dy < h && (solid(dx + 1, dy) || solid(dx - 1, dy));
}

void Piece::copyPixelsClipped(const uint16_t* source, int32_t pitch, int32_t sourceHeight) {
    imageChanged();
    // The box as built is used, not the current width and height, so a turned piece still copies
    // its unturned box.
    const int32_t w = baseWidth > 0 ? baseWidth : 0;
    const int32_t h = baseHeight > 0 ? baseHeight : 0;
    const size_t count = static_cast<size_t>(w) * h;
    pixels.reset(new (std::nothrow) uint16_t[count]);
    if (pixels == nullptr) return;
    std::fill(pixels.get(), pixels.get() + count, uint16_t{0});

    const int32_t left = static_cast<int32_t>(x);
    // A row that would pass the source's right edge is cut there, by a length measured from the float
    // position.
    int32_t rowBytes = 2 * w;
    // With x = 200, w = 50 and a 480-byte pitch, 100 bytes would pass the edge, so the row is cut
    // to 80 bytes, which is 40 pixels.
    if (rowBytes >= pitch - 2 * left) rowBytes = static_cast<int32_t>(static_cast<float>(pitch) - 2.0f * x);
    rowBytes = std::min({rowBytes, 2 * w, pitch - 2 * left});
    // A box reaching past the source's left or top edge copies only what lies inside the source.
    int32_t skipBytes = 0;
    if (left < 0) {
        // At left = -3 the first 6 bytes of each row are skipped in both buffers, and the copy
        // starts at the source's column 0.
        skipBytes = -2 * left;
        rowBytes -= skipBytes;
    }
    // A box lying wholly past the left or right edge copies nothing and keeps its zero pixels.
    if (rowBytes <= 0) return;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(source);
    uint8_t* to = reinterpret_cast<uint8_t*>(pixels.get());
    for (int32_t i = 0; i < h; ++i) {
        // The copy ends at the first row at or below the source's last row, and the rest of the
        // piece stays 0.
        if (static_cast<float>(i) + y >= static_cast<float>(sourceHeight)) break;
        const int32_t row = static_cast<int32_t>(static_cast<float>(i) + y);
        if (row < 0) continue;
        std::memcpy(to + static_cast<size_t>(i) * w * 2 + skipBytes,
                    from + static_cast<std::ptrdiff_t>(row) * pitch + 2 * left + skipBytes,
                    static_cast<size_t>(rowBytes));
    }
}

void Piece::claimPixels(uint8_t* map, uint32_t mapWidth, uint32_t mapHeight) {
    for (Piece* p = this; p != nullptr; p = p->next) {
        if (p->mask == nullptr) continue;
        // Masks are changed in place, so each prepared sprite is dropped first.
        p->imageChanged();
        const int32_t left = static_cast<int32_t>(p->x);
        const int32_t top = static_cast<int32_t>(p->y);
        for (int32_t row = 0; row < p->height; ++row) {
            const int64_t cy = static_cast<int64_t>(top) + row;
            uint8_t* bytes = &p->mask[static_cast<size_t>(row) * p->width];
            for (int32_t col = 0; col < p->width; ++col) {
                if (bytes[col] == 0) continue;
                const int64_t cx = static_cast<int64_t>(left) + col;
                if (cx < 0 || cy < 0 || cx >= mapWidth || cy >= mapHeight) continue;
                uint8_t& cell = map[cy * mapWidth + cx];
                // Map cells stay 0 until claimed: the first claim marks the cell 255 and keeps the
                // byte, and any later claim clears that piece's byte.
                if (cell != 0)
                    bytes[col] = 0;
                else
                    cell = kSolid;
            }
        }
    }
}

void shareOutOverlaps(Piece* pieces, uint32_t count, uint32_t width, uint32_t height) {
    std::vector<uint8_t> map(static_cast<size_t>(width) * height, 0);
    // A zero width or height leaves every mask as it is.
    if (map.empty()) return;
    // Pieces claim in index order, each one through its own chain.
    for (uint32_t i = 0; i < count; ++i) pieces[i].claimPixels(map.data(), width, height);
}
