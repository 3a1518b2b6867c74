// Pictures with an alpha plane: the title, the main menu's words, the slider knob and the progress bar.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/text_render.h"

namespace assetgen {

namespace {

bool saveAlpha(const std::string& folder, const std::string& name, const Canvas& c) {
    return saveAsset(folder, name, encodeFormatB(alphaPicture(c)));
}

// Gold lettering with a dark rim and a soft shadow, centred in w x h.
Canvas lettering(const std::string& font, const std::string& text, int w, int h, int tracking, Rgb top,
                 Rgb bottom) {
    Canvas c(w, h);
    const TextInk ink = setTextToFit(font, text, w - 4, h - 3, tracking);
    Mask placed(w, h);
    const int ox = (w - ink.mask.width) / 2 - 1, oy = (h - ink.mask.height) / 2 - 1;
    for (int y = 0; y < ink.mask.height; ++y)
        for (int x = 0; x < ink.mask.width; ++x) placed.ref(x + ox + 1, y + oy + 1) = ink.mask.at(x, y);
    const Mask rim = dilate(placed, 1.0f);
    c.fill(boxBlur(shifted(rim, 1, 1), 1), solid(rgb(0, 0, 10)), 0.8f);
    c.fill(rim, solid(rgb(60, 30, 0)));
    const float y0 = float(oy + 1), y1 = float(oy + 1 + ink.baseline);
    c.fill(placed, verticalGradient(top, bottom, y0, y1));
    // A thin light line along the upper edges of the letters.
    c.fill(minus(placed, shifted(placed, 0, 1)), solid(rgb(255, 255, 230)), 0.5f);
    return c;
}

bool makeTitle(const std::string& folder) {
    const Canvas c = lettering(fontFile("DejaVuSerif-Bold.ttf"), "Tavorinex", 194, 24, 2, rgb(255, 250, 190),
                               rgb(222, 140, 20));
    return saveAlpha(folder, "velmorant.bmpa", c);
}

bool makeWords(const std::string& folder) {
    const std::string font = fontFile("DejaVuSans-Bold.ttf");
    const Rgb top = rgb(255, 248, 170), bottom = rgb(226, 170, 40);
    return saveAlpha(folder, "play.bmpa", lettering(font, "Play", 66, 20, 1, top, bottom)) &&
           saveAlpha(folder, "options.bmpa", lettering(font, "Options", 103, 17, 1, top, bottom)) &&
           saveAlpha(folder, "exit.bmpa", lettering(font, "Exit", 60, 18, 1, top, bottom));
}

bool makeSliderBall(const std::string& folder) {
    Canvas c(16, 16);
    c.fill(circle(8, 8, 7.6f), solid(rgb(70, 44, 8)));
    c.fill(circle(8, 8, 6.6f), [](float x, float y) {
        // Lit from the upper left.
        const float d = std::sqrt((x - 6) * (x - 6) + (y - 5.5f) * (y - 5.5f)) / 9.0f;
        return mix(rgb(255, 252, 210), rgb(206, 132, 16), std::clamp(d, 0.0f, 1.0f));
    });
    return saveAlpha(folder, "slider_ball.bmpa", c);
}

// The progress bar: a ring that fills clockwise from the top, around a puzzle piece. The alpha plane
// is the fill order: the piece has 255 and shows at once, the ring runs from 208 down to 81 so that
// each step of 10 in the threshold (200, 190, ..., 80) adds a twelfth of it.
bool makeProgressBar(const std::string& folder) {
    const int n = 100;
    const float cx = 50, cy = 50;
    const Mask ringCover = rasterise(n, n, ring(cx, cy, 47.5f, 32.5f));
    Canvas colour(n, n);
    colour.fill(ringCover, [&](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        return mix(rgb(255, 240, 150), rgb(214, 120, 14), std::clamp((d - 33) / 14.0f, 0.0f, 1.0f));
    });
    // Piece in the middle, a knob on every side.
    const float s = 28, x0 = cx - s / 2, y0 = cy - s / 2, k = 5.2f;
    const Inside piece = subtract(
        unite({roundRect(x0, y0, x0 + s, y0 + s, 2), circle(cx, y0 - k * 0.5f, k), circle(x0 + s + k * 0.5f, cy, k)}),
        unite({circle(cx, y0 + s + k * 0.5f - 0.5f, k), circle(x0 - k * 0.5f + 0.5f, cy, k)}));
    const Mask pieceCover = rasterise(n, n, piece);
    colour.fill(dilate(pieceCover, 1.0f), solid(rgb(70, 44, 8)));
    colour.fill(pieceCover, verticalGradient(rgb(160, 220, 255), rgb(40, 110, 220), y0 - k, y0 + s + k));

    Canvas c(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const size_t i = c.index(x, y);
            const bool inPiece = colour.a[i] >= 0.5f;
            if (!inPiece) continue;
            const Rgb px = colour.colourAt(x, y);
            // Edge pixels keep full weight; their colour already carries the anti-aliasing.
            const float cover = colour.a[i];
            const Rgb edge = mix(rgb(20, 24, 60), px, cover);
            c.r[i] = edge.r / 255.0f;
            c.g[i] = edge.g / 255.0f;
            c.b[i] = edge.b / 255.0f;
            float alpha = 1.0f;
            if (ringCover.at(x, y) >= 0.5f && pieceCover.at(x, y) < 0.5f) {
                float turn = std::atan2(x + 0.5f - cx, -(y + 0.5f - cy)) / (2.0f * float(M_PI));
                if (turn < 0) turn += 1.0f;
                alpha = std::round(208.0f - turn * 127.0f) / 255.0f;
            }
            c.a[i] = alpha;
            c.r[i] *= alpha;
            c.g[i] *= alpha;
            c.b[i] *= alpha;
        }
    return saveAlpha(folder, "progress_bar.bmpa", c);
}

}  // namespace

bool makeWordPictures(const std::string& folder) {
    return makeTitle(folder) && makeWords(folder) && makeSliderBall(folder) && makeProgressBar(folder);
}

}  // namespace assetgen
