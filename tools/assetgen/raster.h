// Anti-aliased drawing for the asset generator: coverage masks made from inside tests, and a canvas in
// landscape orientation (as the player sees the picture) that paints colours through them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..255
};

Rgb rgb(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, float t);  // t = 0 gives a
// The game's 16-bit colour of a 5:6:5 value, widened to 8-bit channels.
Rgb fromRgb565(uint16_t value);

// True when the point (in pixels, centre of pixel (i, j) at i + 0.5, j + 0.5) lies inside a shape.
using Inside = std::function<bool(float, float)>;
using Paint = std::function<Rgb(float, float)>;

Inside circle(float cx, float cy, float r);
Inside ellipse(float cx, float cy, float rx, float ry);
Inside ring(float cx, float cy, float outer, float inner);
Inside roundRect(float x0, float y0, float x1, float y1, float radius);
Inside capsule(float x0, float y0, float x1, float y1, float radius);  // thick line with round ends
Inside polygon(std::vector<float> xy);                                // even-odd rule, x y pairs
Inside unite(std::vector<Inside> parts);
Inside subtract(Inside a, Inside b);
Inside intersect(Inside a, Inside b);
Paint solid(Rgb colour);
Paint verticalGradient(Rgb top, Rgb bottom, float y0, float y1);

// Coverage 0..1 per pixel, rows top first.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> cover;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), cover(static_cast<size_t>(w) * h, 0.0f) {}
    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return cover[static_cast<size_t>(y) * width + x];
    }
    float& ref(int x, int y) { return cover[static_cast<size_t>(y) * width + x]; }
};

// 4 x 4 samples per pixel.
Mask rasterise(int width, int height, const Inside& inside);
// Every pixel takes the strongest coverage within the radius (a round pen around the shape).
Mask dilate(const Mask& m, float radius);
Mask shifted(const Mask& m, int dx, int dy);
Mask minus(const Mask& a, const Mask& b);
Mask boxBlur(const Mask& m, int radius);

// Premultiplied colour and alpha, landscape orientation, rows top first.
struct Canvas {
    int width = 0, height = 0;
    std::vector<float> r, g, b, a;

    Canvas() = default;
    Canvas(int w, int h);
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    void fill(const Mask& m, const Paint& paint, float opacity = 1.0f);
    void fill(const Inside& inside, const Paint& paint, float opacity = 1.0f);
    void fillMaskAt(const Mask& m, int dx, int dy, const Paint& paint, float opacity = 1.0f);
    // The straight (not premultiplied) colour of a pixel; black where nothing was painted.
    Rgb colourAt(int x, int y) const;
    float alphaAt(int x, int y) const { return a[index(x, y)]; }
};

}  // namespace assetgen
