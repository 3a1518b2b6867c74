// The eight preset puzzle pictures: 320 x 240 ordinary 24-bit BMPs. Photographs are cropped to 4:3
// around their subject and reduced; the three subjects without a usable photograph are clip-art drawings
// set into painted scenes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/photos.h"
#include "tools/assetgen/raster.h"

namespace assetgen {

namespace {

// Every preset picture has this size: photoPicture resizes to it, and makePresetPictures hands it
// to encodeBmp24 together with toRgb8's 3-bytes-per-pixel buffer.
constexpr int kW = 320, kH = 240;

// Repeatable scatter for snow, leaves and stars.
struct Scatter {
    // A fixed seed gives the same sequence on every run, so the generated pictures come out
    // identical each time.
    uint32_t state;
    float next() {  // 0..1
        // Linear congruential step; next keeps bits 8..23 and divides by 65536, so results lie in
        // [0, 1) and never reach 1 (the largest is 65535/65536).
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
    }
};

// Straight 8-bit RGB, rows top first; colourAt un-premultiplies, so pixels that were never painted
// come out black.
std::vector<uint8_t> toRgb8(const Canvas& c) {
    std::vector<uint8_t> out(static_cast<size_t>(c.width) * c.height * 3);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const Rgb v = c.colourAt(x, y);
            uint8_t* p = &out[(static_cast<size_t>(y) * c.width + x) * 3];
            // Clamping before the cast makes out-of-range channels saturate at 0 or 255 instead of
            // wrapping in the uint8_t conversion.
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(v.r, 0.0f, 255.0f)));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(v.g, 0.0f, 255.0f)));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(v.b, 0.0f, 255.0f)));
        }
    return out;
}

// Lays a photo (already the right size) over the canvas at (dx, dy), optionally recoloured.
void place(Canvas& c, const Photo& p, int dx, int dy, const std::function<Rgb(Rgb, float, float)>& tint = nullptr) {
    // Source-over blend of the photo's straight colour into the premultiplied canvas: col / 255 *
    // a is the premultiplied contribution in 0..1. Pixels off the canvas and fully transparent
    // ones are skipped.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int cx = x + dx, cy = y + dy;
            if (cx < 0 || cy < 0 || cx >= c.width || cy >= c.height) continue;
            const float* s = p.at(x, y);
            const float a = s[3];
            if (a <= 0.0f) continue;
            Rgb col{s[0] * 255, s[1] * 255, s[2] * 255};
            // The tint receives the position as a fraction of the photo's size, 0 at the left or
            // top and just under 1 at the right or bottom.
            if (tint) col = tint(col, float(x) / p.width, float(y) / p.height);
            const size_t i = c.index(cx, cy);
            c.r[i] = col.r / 255 * a + c.r[i] * (1 - a);
            c.g[i] = col.g / 255 * a + c.g[i] * (1 - a);
            c.b[i] = col.b / 255 * a + c.b[i] * (1 - a);
            c.a[i] = a + c.a[i] * (1 - a);
        }
}

// Crops a 4:3 area of width w from (x0, y0), e.g. w = 1200 gives 1200 x 900, reduced by a factor
// of 3.75 to 320 x 240. The white fill makes any transparent parts of a PNG come out white rather
// than the black colourAt gives for unpainted pixels.
Canvas photoPicture(const Photo& p, int x0, int y0, int w) {
    const int h = w * 3 / 4;
    const Photo small = resize(crop(p, x0, y0, w, h), kW, kH);
    Canvas c(kW, kH);
    c.fill([](float, float) { return true; }, solid(rgb(255, 255, 255)));
    place(c, small, 0, 0);
    return c;
}

// A 1950s car, its stencil painted turquoise, driving along a road at sunset.
Canvas classicCar(const Photo& art) {
    Canvas c(kW, kH);
    // t = y / 150: rows above 75 blend the first pair of colours, rows 75..150 the second pair,
    // and everything below 150 is clamped to the last colour.
    c.fill([](float, float) { return true; }, [](float, float y) {
        const float t = y / 150.0f;
        return t < 0.5f ? mix(rgb(58, 44, 120), rgb(236, 104, 88), t * 2) : mix(rgb(236, 104, 88), rgb(255, 206, 112), std::min(1.0f, (t - 0.5f) * 2));
    });
    c.fill(circle(236, 138, 34), solid(rgb(255, 236, 150)));
    // A halo between radii 34 and 44 around the sun, drawn at 35% opacity.
    c.fill(ring(236, 138, 44, 34), solid(rgb(255, 220, 140)), 0.35f);
    // Hills far away, then the road and the verge.
    c.fill(polygon({0, 150, 40, 128, 90, 140, 150, 118, 210, 136, 270, 124, 320, 140, 320, 240, 0, 240}), solid(rgb(96, 64, 112)));
    // Later fills paint over earlier ones, so the grass covers the hills' lower part and the road
    // is drawn over the grass.
    c.fill(polygon({0, 160, 320, 152, 320, 240, 0, 240}), verticalGradient(rgb(86, 140, 70), rgb(40, 90, 46), 150, 240));
    c.fill(polygon({0, 186, 320, 168, 320, 226, 0, 240}), verticalGradient(rgb(92, 86, 96), rgb(58, 54, 66), 168, 240));
    // Six dashes 56 px apart from x = 12; lifting each by 0.06 per pixel of x follows the road,
    // whose top edge climbs from 186 to 168 across 320 px (about 0.056 per pixel).
    for (int k = 0; k < 6; ++k) {
        const float x = 12.0f + k * 56.0f;
        c.fill(polygon({x, 212 - x * 0.06f, x + 30, 210 - (x + 30) * 0.06f, x + 30, 213 - (x + 30) * 0.06f, x, 215 - x * 0.06f}), solid(rgb(250, 226, 120)));
    }
    // The stencil's light parts (windows, chrome) let the sunset through.
    Photo car = art;
    // Works on a copy so the caller's art is untouched. Alpha is multiplied by (0.85 - light) /
    // 0.5, clamped to 0..1: light at or below 0.35 keeps full alpha, at or above 0.85 becomes
    // transparent, and 0.6 halves it.
    for (size_t i = 0; i < car.rgba.size(); i += 4) {
        const float light = (car.rgba[i] + car.rgba[i + 1] + car.rgba[i + 2]) / 3.0f;
        car.rgba[i + 3] *= std::clamp((0.85f - light) / 0.5f, 0.0f, 1.0f);
    }
    // 940 x 460 reduced to 300 x 147 keeps the aspect ratio (about 2.04 in both).
    const Photo body = resize(crop(car, 60, 160, 940, 460), 300, 147);
    // The tint ignores the photo's colour and depends only on v: the blend reaches the darker
    // colour at v ≈ 0.77 and stays there down to the bottom.
    place(c, body, 6, 70, [](Rgb, float, float v) { return mix(rgb(70, 214, 206), rgb(8, 70, 84), std::clamp(v * 1.3f, 0.0f, 1.0f)); });
    return c;
}

// A Christmas tree hung with baubles, in a snowy night with more baubles on ribbons.
Canvas christmasToys(const Photo& art) {
    Canvas c(kW, kH);
    c.fill([](float, float) { return true; }, verticalGradient(rgb(14, 24, 70), rgb(52, 80, 150), 0, 200));
    c.fill(polygon({0, 196, 80, 186, 170, 194, 250, 184, 320, 192, 320, 240, 0, 240}), verticalGradient(rgb(250, 252, 255), rgb(196, 214, 240), 184, 240));
    // Each flake uses three draws: x across the full width, y within the 200 sky rows, radius
    // 0.8..2.4.
    Scatter s{7};
    for (int k = 0; k < 90; ++k) {
        const float x = s.next() * kW, y = s.next() * 200, r = 0.8f + s.next() * 1.6f;
        c.fill(circle(x, y, r), solid(rgb(255, 255, 255)), 0.85f);
    }
    // Placed after the snow, so flakes falling where the tree stands are covered by it.
    const Photo tree = resize(crop(art, 60, 20, 380, 450), 186, 220);
    place(c, tree, 124, 14);
    const struct {
        float x, len, r;
        Rgb colour;
    } baubles[] = {{28, 70, 19, rgb(220, 30, 40)}, {70, 40, 15, rgb(250, 196, 30)}, {106, 96, 13, rgb(40, 110, 230)},
                   {292, 34, 14, rgb(170, 40, 200)}, {20, 150, 12, rgb(40, 190, 90)}};
    // Each bauble is a string from the top edge down to the ball's top (len - r), a cap there, and
    // a ball of radius r centred at (x, len).
    for (const auto& b : baubles) {
        c.fill(capsule(b.x, 0, b.x, b.len - b.r, 1.0f), solid(rgb(240, 206, 90)));
        c.fill(roundRect(b.x - 4, b.len - b.r - 5, b.x + 4, b.len - b.r + 1, 1.5f), solid(rgb(212, 180, 80)));
        // Capturing b by reference holds because fill rasterises and paints at once, inside this
        // iteration. Shading uses the distance from a highlight point up and left of the centre,
        // divided by 1.4r: 0 gives the colour 55% towards white, 1 or more gives it 45% towards
        // black.
        c.fill(circle(b.x, b.len, b.r), [&](float x, float y) {
            const float d = std::sqrt((x - b.x + b.r * 0.35f) * (x - b.x + b.r * 0.35f) + (y - b.len + b.r * 0.4f) * (y - b.len + b.r * 0.4f)) / (b.r * 1.4f);
            return mix(mix(b.colour, rgb(255, 255, 255), 0.55f), mix(b.colour, rgb(0, 0, 0), 0.45f), std::clamp(d, 0.0f, 1.0f));
        });
    }
    return c;
}

// The reading squirrel in an autumn wood.
Canvas squirrel(const Photo& art) {
    Canvas c(kW, kH);
    c.fill([](float, float) { return true; }, verticalGradient(rgb(150, 200, 240), rgb(230, 236, 200), 0, 170));
    c.fill(polygon({0, 170, 110, 160, 220, 172, 320, 162, 320, 240, 0, 240}), verticalGradient(rgb(120, 170, 60), rgb(70, 120, 40), 160, 240));
    // Tree trunk and branches on the left.
    c.fill(polygon({30, 240, 46, 120, 40, 0, 82, 0, 70, 120, 84, 240}), verticalGradient(rgb(120, 80, 48), rgb(84, 54, 30), 0, 240));
    c.fill(capsule(70, 70, 140, 38, 6), solid(rgb(104, 68, 40)));
    c.fill(capsule(46, 104, 4, 80, 5), solid(rgb(104, 68, 40)));
    // Seed 11 scatters 70 canopy leaves within x < 190, y < 90, radius 5..11, flattened to 0.6
    // height; the ground leaves continue the same sequence, so their positions depend on every
    // draw before them. Colours cycle with k % 4.
    Scatter s{11};
    const Rgb leafColours[] = {rgb(226, 120, 30), rgb(240, 180, 40), rgb(200, 60, 30), rgb(170, 140, 40)};
    for (int k = 0; k < 70; ++k) {
        const float x = s.next() * 190, y = s.next() * 90, r = 5 + s.next() * 6;
        c.fill(ellipse(x, y, r, r * 0.6f), solid(leafColours[k % 4]), 0.9f);
    }
    for (int k = 0; k < 26; ++k) {
        const float x = s.next() * kW, y = 186 + s.next() * 50;
        c.fill(ellipse(x, y, 4, 2.5f), solid(leafColours[k % 4]));
    }
    // Acorns in the grass.
    for (float x : {120.0f, 136.0f, 290.0f}) {
        c.fill(ellipse(x, 216, 5, 6.5f), solid(rgb(170, 110, 50)));
        c.fill(ellipse(x, 210, 6, 3.2f), solid(rgb(110, 76, 40)));
    }
    // The whole squirrel picture, uncropped, reduced to 162 x 226; placed at (150, 8) it reaches x
    // = 312 and y = 234, inside the canvas.
    const Photo animal = resize(art, 162, 226);
    place(c, animal, 150, 8);
    return c;
}

}  // namespace

// All eight photos are read before any picture is made; || stops at the first file that fails, so
// later ones are not tried, and load has already reported the path.
bool makePresetPictures(const std::string& folder, const std::string& photos) {
    auto load = [&](const std::string& name, Photo& p) {
        if (readPhoto(photos + "/" + name, p)) return true;
        std::fprintf(stderr, "assetgen: cannot read %s/%s\n", photos.c_str(), name.c_str());
        return false;
    };
    Photo cats, house, car, field, toys, squirrelArt, tower, waterfall;
    if (!load("cats.png", cats) || !load("house.jpg", house) || !load("classic_car.png", car) ||
        !load("field.jpg", field) || !load("christmas_toys.png", toys) || !load("squirrel.png", squirrelArt) ||
        !load("tower.jpg", tower) || !load("waterfall.jpg", waterfall))
        return false;
    // Every canvas is built in this initialiser before anything is saved. photoPicture's arguments
    // are the crop's left edge, top edge and width; its height is width * 3 / 4.
    const struct {
        const char* name;
        Canvas picture;
    } pictures[] = {
        {"cats.bmp", photoPicture(cats, 25, 0, 400)},
        {"house1.bmp", photoPicture(house, 200, 0, 1200)},
        {"classic_car.bmp", classicCar(car)},
        {"field.bmp", photoPicture(field, 200, 0, 1200)},
        {"christmas_toys.bmp", christmasToys(toys)},
        {"squirrel.bmp", squirrel(squirrelArt)},
        {"tower.bmp", photoPicture(tower, 35, 0, 569)},
        {"waterfall1.bmp", photoPicture(waterfall, 88, 0, 1422)},
    };
    // Pictures are saved in order; a failed save returns at once, leaving the files already
    // written in place.
    for (const auto& p : pictures)
        if (!saveAsset(folder, p.name, encodeBmp24(kW, kH, toRgb8(p.picture)))) return false;
    return true;
}

}  // namespace assetgen
