// The game's icon: one jigsaw piece, drawn afresh at every size the desktop and the browser's install ask
// for, as RGBA PNG files, and once more on a full square for devices that cut icons to their own shape.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

// A classic piece on a unit square: knobs out on the top and right, sockets in on the left and bottom.
Inside pieceShape(float size) {
    const float s = size;
    const float x0 = 0.17f * s, y0 = 0.23f * s, x1 = 0.77f * s, y1 = 0.83f * s;
    const float knob = 0.105f * s;
    const float midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    const Inside body = roundRect(x0, y0, x1, y1, 0.06f * s);
    const Inside knobs = unite({circle(midX, y0 - knob * 0.55f, knob), circle(x1 + knob * 0.55f, midY, knob),
                                capsule(midX, y0 - knob * 0.2f, midX, y0 + 0.01f * s, knob * 0.6f),
                                capsule(x1 - 0.01f * s, midY, x1 + knob * 0.2f, midY, knob * 0.6f)});
    const Inside sockets = unite({circle(x0 + knob * 0.55f, midY, knob), circle(midX, y1 - knob * 0.55f, knob),
                                  capsule(x0 - 0.01f * s, midY, x0 + knob * 0.2f, midY, knob * 0.6f),
                                  capsule(midX, y1 - knob * 0.2f, midX, y1 + 0.01f * s, knob * 0.6f)});
    return subtract(unite({body, knobs}), sockets);
}

uint8_t byteOf(float value) {
    return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// `maskable`: the piece within the middle seven tenths of the square, on the board's colour all over, so
// that a device that cuts its icons to a circle or a rounded square keeps the whole piece.
std::vector<uint8_t> iconPng(int size, bool maskable) {
    const int inner = maskable ? size * 7 / 10 : size, offset = (size - inner) / 2;
    const float s = static_cast<float>(inner);
    const Mask shape = shifted(rasterise(size, size, pieceShape(s)), offset, offset);
    const Mask outline = minus(dilate(shape, s / 40.0f + 0.5f), shape);
    const Mask shadow = shifted(boxBlur(dilate(shape, s / 64.0f), inner / 32 + 1), inner / 48 + 1, inner / 32 + 1);
    Canvas c(size, size);
    if (maskable) {
        const float whole = static_cast<float>(size);
        c.fill(rasterise(size, size, roundRect(0, 0, whole, whole, 0)), solid(fromRgb565(0x1111)));
    }
    c.fill(shadow, solid(rgb(0, 0, 0)), 0.35f);
    const float top = static_cast<float>(offset);
    c.fill(shape, verticalGradient(rgb(255, 214, 92), rgb(226, 124, 28), top + 0.1f * s, top + 0.9f * s));
    // A light edge along the top left of the body gives the piece some depth.
    const Mask highlight = minus(shape, shifted(shape, inner / 40 + 1, inner / 40 + 1));
    c.fill(highlight, solid(rgb(255, 244, 200)), 0.8f);
    c.fill(outline, solid(fromRgb565(0x1111)));

    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb colour = c.colourAt(x, y);
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * size + x) * 4;
            p[0] = byteOf(colour.r);
            p[1] = byteOf(colour.g);
            p[2] = byteOf(colour.b);
            p[3] = byteOf(c.alphaAt(x, y) * 255.0f);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<uint8_t> bytes(length);
    if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, rgba.data(), 0, nullptr)) return {};
    bytes.resize(length);
    return bytes;
}

}  // namespace

bool makeIcons(const std::string& folder) {
    for (const int size : {32, 64, 128, 192, 256, 512}) {
        const std::vector<uint8_t> png = iconPng(size, false);
        if (png.empty() || !saveAsset(folder, "tavorinex_" + std::to_string(size) + ".png", png)) return false;
    }
    const std::vector<uint8_t> png = iconPng(512, true);
    return !png.empty() && saveAsset(folder, "tavorinex_maskable_512.png", png);
}

}  // namespace assetgen
