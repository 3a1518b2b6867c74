// The contact sheet's canvas and its drawing helpers: pictures drawn upright as the game shows them, the
// game's font rule, labels, and the PNG it is written to.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/generators.h"

namespace assetgen {

struct Sheet {
    int width, height;
    std::vector<uint8_t> rgb;
    Sheet(int w, int h, Rgb fill) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = static_cast<uint8_t>(fill.r);
            rgb[i + 1] = static_cast<uint8_t>(fill.g);
            rgb[i + 2] = static_cast<uint8_t>(fill.b);
        }
    }
    void blend(int x, int y, Rgb c, float a, int scale = 1) {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                const int px = x * scale + dx, py = y * scale + dy;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                uint8_t* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
                p[0] = static_cast<uint8_t>(std::lround(p[0] + (c.r - p[0]) * a));
                p[1] = static_cast<uint8_t>(std::lround(p[1] + (c.g - p[1]) * a));
                p[2] = static_cast<uint8_t>(std::lround(p[2] + (c.b - p[2]) * a));
            }
    }
    void rect(int x, int y, int w, int h, Rgb c) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) blend(x + i, y + j, c, 1.0f);
    }
};

void label(Sheet& s, int x, int y, const std::string& text, Rgb colour = rgb(235, 235, 245));

enum class Mode { Opaque, Keyed, Alpha };
// Draws a frame picture upright at landscape (X, Y), as the game's blitters would.
void drawUpright(Sheet& s, const FramePicture& p, int X, int Y, Mode mode, int scale = 1);
FramePicture load(const std::string& folder, const std::string& name);
ShapeBytes loadMask(const std::string& folder, const std::string& name);

// The font strip and the game's text rule: glyphs side by side, 2 pixels closer after "f" and "i".
struct Font {
    int width = 0, height = 0;
    std::vector<uint8_t> rowsTop;  // landscape rows, top first
    int start[71] = {}, widths[71] = {};
};

Font loadFont(const std::string& folder);
void drawText(Sheet& s, const Font& font, const std::string& text, int X, int Y, Rgb colour, int scale = 1);
int measure(const std::string& text);

// A preset picture as the player sees it: the game turns it to portrait storage and shows it upright
// again, so the sheet draws the BMP as it is.
FramePicture presetLandscape(const std::string& folder, const std::string& name, int& w, int& h);
void drawPlain(Sheet& s, const FramePicture& p, int X, int Y);
// The thumbnail the game makes of a preset (100 x 74, nearest pixels, cut at the right or bottom).
void drawThumb(Sheet& s, const FramePicture& p, int X, int Y, float darken);
bool writePng(const std::string& path, const Sheet& s);

}  // namespace assetgen
