/*
 * Builds shapes as inside-test functions, turns them into coverage masks by sampling each pixel 4
 * x 4 times, and composites paints through those masks onto a canvas that stores premultiplied
 * colour. Shape builders return lambdas that capture their parameters by value, so shapes can be
 * combined with unite, subtract and intersect and tested later. Canvas::fill with a shape
 * rasterises it over the whole canvas on every call, then fillMaskAt blends source-over; colourAt
 * divides by alpha to give straight colour back. The mask operations read pixels outside the mask
 * as zero through Mask::at.
 */
#include "tools/assetgen/raster.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Rgb rgb(int r, int g, int b) { return Rgb{float(r), float(g), float(b)}; }

Rgb mix(Rgb a, Rgb b, float t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Widened with integer division: full red 31 gives 255, green 32 gives 32 * 255 / 63 = 129.
Rgb fromRgb565(uint16_t v) {
    const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return rgb(r * 255 / 31, g * 255 / 63, b * 255 / 31);
}

Inside circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Inside ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v <= 1.0f;
    };
}

// Compares squared distances, so no square root is needed; both radii count as inside.
Inside ring(float cx, float cy, float outer, float inner) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

// A point is inside when it lies within radius of the rectangle shrunk by radius on each side,
// which rounds the corners and leaves the straight edges exact.
Inside roundRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        const float cx = std::clamp(x, x0 + radius, x1 - radius);
        const float cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// Projects the point onto the segment and clamps t to 0..1, so beyond either end the distance is
// taken to the end point and the ends come out round; a zero-length segment gives a circle at (x0,
// y0).
Inside capsule(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= radius * radius;
    };
}

// Crossing-number test: j trails i, so the first edge joins the last vertex to the first and
// closes the outline. An edge counts only when it straddles the horizontal line through y, which
// also means yj != yi in the division. An empty list gives n = 0, the loop does not run and the
// point is outside.
Inside polygon(std::vector<float> xy) {
    return [xy = std::move(xy)](float x, float y) {
        bool in = false;
        const size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

Inside unite(std::vector<Inside> parts) {
    return [parts = std::move(parts)](float x, float y) {
        for (const Inside& p : parts)
            if (p(x, y)) return true;
        return false;
    };
}

Inside subtract(Inside a, Inside b) {
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

Inside intersect(Inside a, Inside b) {
    return [=](float x, float y) { return a(x, y) && b(x, y); };
}

Paint solid(Rgb colour) {
    return [=](float, float) { return colour; };
}

Paint verticalGradient(Rgb top, Rgb bottom, float y0, float y1) {
    return [=](float, float y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// The 16 samples sit at offsets 0.125, 0.375, 0.625 and 0.875 in each direction; coverage is hits
// / 16, e.g. 6 hits gives 0.375. Each call tests the shape width * height * 16 times.
Mask rasterise(int width, int height, const Inside& inside) {
    Mask m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
            m.ref(x, y) = hits / 16.0f;
        }
    return m;
}

// Weight is 1 up to radius - 0.5 and falls linearly to 0 at radius + 0.5; for radius 2, an offset
// of distance 2 counts at half strength. Offsets farther out are skipped because their weight
// would be 0.
Mask dilate(const Mask& m, float radius) {
    Mask out(m.width, m.height);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    if (d > radius + 0.5f) continue;
                    // Soft edge for the outermost ring so the pen stays anti-aliased.
                    const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, m.at(x + dx, y + dy) * weight);
                }
            out.ref(x, y) = best;
        }
    return out;
}

// Output (x, y) reads input (x - dx, y - dy), so the content moves by (+dx, +dy) and the vacated
// pixels become 0.
Mask shifted(const Mask& m, int dx, int dy) {
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) out.ref(x, y) = m.at(x - dx, y - dy);
    return out;
}

// Indexes both masks alike, so b must have at least as many pixels as a.
Mask minus(const Mask& a, const Mask& b) {
    Mask out(a.width, a.height);
    for (size_t i = 0; i < out.cover.size(); ++i) out.cover[i] = std::max(0.0f, a.cover[i] - b.cover[i]);
    return out;
}

// Always divides by the full window, e.g. 9 for radius 1, while pixels outside the mask count as
// 0, so coverage fades towards the borders.
Mask boxBlur(const Mask& m, int radius) {
    Mask out(m.width, m.height);
    const float n = float((2 * radius + 1) * (2 * radius + 1));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float sum = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) sum += m.at(x + dx, y + dy);
            out.ref(x, y) = sum / n;
        }
    return out;
}

Canvas::Canvas(int w, int h) : width(w), height(h) {
    const size_t n = static_cast<size_t>(w) * h;
    r.assign(n, 0.0f);
    g.assign(n, 0.0f);
    b.assign(n, 0.0f);
    a.assign(n, 0.0f);
}

// Mask pixel (x, y) lands on canvas pixel (x + dx, y + dy); the paint is sampled at that canvas
// pixel's centre. c = coverage * opacity is the source alpha of a premultiplied source-over blend.
void Canvas::fillMaskAt(const Mask& m, int dx, int dy, const Paint& paint, float opacity) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int cx = x + dx, cy = y + dy;
            if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
            const float c = m.at(x, y) * opacity;
            if (c <= 0.0f) continue;
            const Rgb col = paint(cx + 0.5f, cy + 0.5f);
            const size_t i = index(cx, cy);
            r[i] = col.r / 255.0f * c + r[i] * (1.0f - c);
            g[i] = col.g / 255.0f * c + g[i] * (1.0f - c);
            b[i] = col.b / 255.0f * c + b[i] * (1.0f - c);
            a[i] = c + a[i] * (1.0f - c);
        }
}

void Canvas::fill(const Mask& m, const Paint& paint, float opacity) { fillMaskAt(m, 0, 0, paint, opacity); }

void Canvas::fill(const Inside& inside, const Paint& paint, float opacity) {
    fill(rasterise(width, height, inside), paint, opacity);
}

// Dividing by alpha undoes the premultiplication; pixels with no alpha return black.
Rgb Canvas::colourAt(int x, int y) const {
    const size_t i = index(x, y);
    if (a[i] <= 0.0f) return Rgb{};
    return Rgb{r[i] / a[i] * 255.0f, g[i] / a[i] * 255.0f, b[i] / a[i] * 255.0f};
}

}  // namespace assetgen
