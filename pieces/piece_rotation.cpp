// Quarter turns: of a piece's images, and of a whole group about its leader's centre.
#include <cstddef>
#include <memory>
#include <new>

#include "pieces/piece.h"
#include "pieces/piece_rotation.h"

namespace {

template <typename T>
std::unique_ptr<T[]> turnedImage(const T* image, uint32_t w, uint32_t h) {
    if (image == nullptr) return nullptr;
    std::unique_ptr<T[]> turned(new (std::nothrow) T[static_cast<size_t>(w) * h]);
    if (turned == nullptr) return nullptr;
    for (uint32_t j = 0; j < h; ++j) {
        const T* row = image + static_cast<size_t>(j) * w;
        for (uint32_t i = 0; i < w; ++i) turned[static_cast<size_t>(w - 1 - i) * h + j] = row[i];
    }
    return turned;
}

}  // namespace

std::unique_ptr<uint8_t[]> turnedCopy(const uint8_t* image, uint32_t w, uint32_t h) { return turnedImage(image, w, h); }

std::unique_ptr<uint16_t[]> turnedCopy(const uint16_t* image, uint32_t w, uint32_t h) {
    return turnedImage(image, w, h);
}

void Piece::turnImageQuarter() {
    imageChanged();
    mask = turnedCopy(mask.get(), width, height);
    pixels = turnedCopy(pixels.get(), width, height);
    const uint16_t oldWidth = width;
    width = height;
    height = oldWidth;
}

void Piece::turnQuarter() {
    rotation = static_cast<uint8_t>((rotation + 1) % 4);
    for (uint32_t i = 0; i < neighbourCount; ++i) {
        const NeighbourOffset o = neighbourOffsets[i];
        neighbourOffsets[i] = NeighbourOffset{o.y, -o.x};
    }

    // The layout turns about the leader's box as it was before the turn.
    const float cx0 = centreX, cy0 = centreY;
    const float w0 = static_cast<float>(width);
    const float e = cx0 - static_cast<float>(width) * 0.5f;
    const float f = cy0 - static_cast<float>(height) * 0.5f;
    for (Piece* p = this; p != nullptr; p = p->next) {
        const float px = p->x, py = p->y;
        const float pw = static_cast<float>(p->width);
        p->turnImageQuarter();
        p->x = e + (py - f);
        p->y = f - (((px - e) + pw) - w0);
        if (p == this) {
            centreX = static_cast<float>(width) * 0.5f + x;
            centreY = static_cast<float>(height) * 0.5f + y;
        }
    }
    moveByFloat(cx0 - centreX, cy0 - centreY);

    // Keep the centre on the frame: beyond the right or bottom limit it comes back 5 pixels inside,
    // before the left or top limit it goes to 5.
    if (centreX >= 5.0f && centreX <= 240.0f && centreY >= 5.0f && centreY <= 320.0f) return;
    float dx = 0.0f, dy = 0.0f;
    if (centreX < 5.0f)
        dx = 5.0f - centreX;
    else if (centreX > 240.0f)
        dx = (240.0f - centreX) - 5.0f;
    if (centreY < 5.0f)
        dy = 5.0f - centreY;
    else if (centreY > 320.0f)
        dy = 315.0f - centreY;
    moveByFloat(dx, dy);
}
