// A PNG of every asset as the player sees it: each picture upright in the landscape screen, the main
// menu put together from its pictures, the font setting the help text, the figures with their parts,
// a fancy layout over a preset picture, the progress bar filling, and the preset pictures.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "screens/main_menu_layout.h"
#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/text_render.h"

namespace assetgen {

namespace {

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

void label(Sheet& s, int x, int y, const std::string& text, Rgb colour = rgb(235, 235, 245)) {
    const TextInk ink = setText(fontFile("DejaVuSans.ttf"), 11, text);
    for (int j = 0; j < ink.mask.height; ++j)
        for (int i = 0; i < ink.mask.width; ++i) s.blend(x + i, y + j, colour, ink.mask.at(i, j));
}

// Draws a frame picture upright at landscape (X, Y), as the game's blitters would.
enum class Mode { Opaque, Keyed, Alpha };
void drawUpright(Sheet& s, const FramePicture& p, int X, int Y, Mode mode, int scale = 1) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = static_cast<size_t>(y) * p.width + x;
            const int lx = X + p.height - 1 - y, ly = Y + x;
            const uint16_t v = p.pixels[i];
            if (mode == Mode::Keyed && v == 0) continue;
            const float a = mode == Mode::Alpha ? p.alpha[i] / 255.0f : 1.0f;
            if (a > 0) s.blend(lx, ly, fromRgb565(v), a, scale);
        }
}

FramePicture load(const std::string& folder, const std::string& name) {
    const std::vector<uint8_t> f = readFile(folder + "/" + name);
    return name.find(".bmpa") != std::string::npos ? decodeFormatB(f) : decodeFormatA(f);
}

ShapeBytes loadMask(const std::string& folder, const std::string& name) {
    const std::vector<uint8_t> f = readFile(folder + "/" + name);
    ShapeBytes m;
    if (f.size() < 4) return m;
    m.width = f[0] | f[1] << 8;
    m.height = f[2] | f[3] << 8;
    if (f.size() < 4 + static_cast<size_t>(m.width) * m.height) return ShapeBytes{};
    m.mask.assign(f.begin() + 4, f.begin() + 4 + static_cast<long>(m.width) * m.height);
    return m;
}

// The font strip and the game's text rule: glyphs side by side, 2 pixels closer after "f" and "i".
struct Font {
    int width = 0, height = 0;
    std::vector<uint8_t> rowsTop;  // landscape rows, top first
    int start[71] = {}, widths[71] = {};
};

Font loadFont(const std::string& folder) {
    Font font;
    const std::vector<uint8_t> f = readFile(folder + "/base_font_mask.bmp");
    if (f.size() < 4) return font;
    font.width = f[0] | f[1] << 8;
    font.height = f[2] | f[3] << 8;
    if (f.size() < 4 + static_cast<size_t>(font.width) * font.height) return Font{};
    font.rowsTop.resize(static_cast<size_t>(font.width) * font.height);
    for (int r = 0; r < font.height; ++r)
        std::memcpy(&font.rowsTop[static_cast<size_t>(r) * font.width],
                    &f[4 + static_cast<size_t>(font.height - 1 - r) * font.width], font.width);
    int x = 0;
    for (int i = 0; i < 71; ++i) {
        font.start[i] = x;
        font.widths[i] = kFontWidths[i];
        x += kFontWidths[i];
    }
    return font;
}

void drawText(Sheet& s, const Font& font, const std::string& text, int X, int Y, Rgb colour, int scale = 1) {
    if (font.width == 0) return;
    int pen = 0;
    char last = 0;
    bool first = true;
    for (char ch : text) {
        const char* at = std::strchr(kFontAlphabet, ch);
        if (!at || ch == 0) continue;
        const int g = static_cast<int>(at - kFontAlphabet);
        pen += font.widths[g];
        if (!first) {
            if (last == 'f' || last == 'i') pen -= 2;
            if (ch == 'f') pen -= 2;
        }
        const int left = X + pen - font.widths[g];
        for (int r = 0; r < font.height; ++r)
            for (int c = 0; c < font.widths[g]; ++c) {
                const uint8_t cover = font.rowsTop[static_cast<size_t>(r) * font.width + font.start[g] + c];
                if (cover) s.blend(left + c, Y + r, colour, cover / 255.0f, scale);
            }
        last = ch;
        first = false;
    }
}

int measure(const std::string& text) {
    int w = 0;
    for (char ch : text) {
        const char* at = std::strchr(kFontAlphabet, ch);
        if (at && ch) w += kFontWidths[at - kFontAlphabet];
    }
    return w;
}

// A preset picture as the player sees it: the game turns it to portrait storage and shows it upright
// again, so the sheet draws the BMP as it is.
FramePicture presetLandscape(const std::string& folder, const std::string& name, int& w, int& h) {
    const std::vector<uint8_t> f = readFile(folder + "/" + name);
    FramePicture p;
    if (f.size() < 54) return p;
    w = f[18] | f[19] << 8;
    h = f[22] | f[23] << 8;
    const size_t row = (3u * w + 3u) & ~3u;
    if (54 + row * h > f.size()) return p;
    // Stored as a plain picture: width w, height h, top row first (the sheet draws it unturned).
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* q = &f[54 + (h - 1 - y) * row + 3 * x];
            p.pixels[static_cast<size_t>(y) * w + x] = toRgb565(rgb(q[2], q[1], q[0]));
        }
    return p;
}

void drawPlain(Sheet& s, const FramePicture& p, int X, int Y) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) s.blend(X + x, Y + y, fromRgb565(p.pixels[static_cast<size_t>(y) * p.width + x]), 1.0f);
}

// The thumbnail the game makes of a preset (100 x 74, nearest pixels, cut at the right or bottom).
void drawThumb(Sheet& s, const FramePicture& p, int X, int Y, float darken) {
    const float step = std::min(float(p.width) / 100.0f, float(p.height) / 74.0f);
    for (int j = 0; j < 74; ++j)
        for (int i = 0; i < 100; ++i) {
            Rgb c = fromRgb565(p.pixels[static_cast<size_t>(int(j * step)) * p.width + int(i * step)]);
            s.blend(X + i, Y + j, Rgb{c.r * darken, c.g * darken, c.b * darken}, 1.0f);
        }
}

void mainMenu(Sheet& s, const std::string& dir, const Font& font, int ox, int oy) {
    using namespace menu_layout;
    s.rect(ox, oy, 320, 240, menuBackground());
    auto at = [&](const std::string& name, Place p, Mode m) { drawUpright(s, load(dir, name), ox + p.X, oy + p.Y, m); };
    auto text = [&](const char* words, Place p) { drawText(s, font, words, ox + p.X, oy + p.Y, menuText()); };
    at("velmorant.bmpa", kTitle, Mode::Alpha);
    at("exit.bmpa", kExitWord, Mode::Alpha);
    at("options.bmpa", kOptionsWord, Mode::Alpha);
    at("play.bmpa", kPlayWord, Mode::Alpha);
    for (const int16_t Y : kSeparatorY) at("gradient_line.bmp", Place{0, Y}, Mode::Opaque);
    text("Shape style", kShapeStyleText);
    text("Difficulty", kDifficultyText);
    text("Rotation", kRotationText);
    const char* slots[] = {"cats.bmp", "house1.bmp", "classic_car.bmp"};
    for (int k = 0; k < 3; ++k) {
        int w = 0, h = 0;
        const FramePicture p = presetLandscape(dir, slots[k], w, h);
        if (!p.pixels.empty())
            drawThumb(s, p, ox + kSlotStartX[k] + kThumbnailInset, oy + kSlotY + kThumbnailInset, k == 1 ? 1.0f : 0.25f);
        at("image_border.bmp", Place{kSlotStartX[k], kSlotY}, Mode::Keyed);
    }
    at("left_arrow.bmp", kLeftArrow, Mode::Keyed);
    at("right_arrow.bmp", kRightArrow, Mode::Keyed);
    at("question.bmp", kHelpSign, Mode::Keyed);
    at("plus.bmp", kAddPicture, Mode::Keyed);
    at("plus.bmp", kDifficultyPlus, Mode::Keyed);
    at("disabled_minus.bmp", kDifficultyMinus, Mode::Keyed);
    at("disabled_minus.bmp", kRemovePicture, Mode::Keyed);
    at("curl.bmp", kRotationBox, Mode::Keyed);
    const char* styleFiles[4] = {"rect_style.bmp", "classic_style.bmp", "filled_curl_style.bmp", "fancy_style.bmp"};
    for (int k = 0; k < 4; ++k) at(styleFiles[k], kStyles[k], Mode::Keyed);
    text("9", Place{static_cast<int16_t>(countTextX(0)), kCountTextY});
}

void optionsAndHelp(Sheet& s, const std::string& dir, const Font& font, int ox, int oy) {
    s.rect(ox, oy, 320, 240, menuBackground());
    auto at = [&](const std::string& name, int X, int Y, Mode m) { drawUpright(s, load(dir, name), ox + X, oy + Y, m); };
    drawText(s, font, "Options", ox + 132, oy + 10, menuText());
    drawText(s, font, "Sound", ox + 38, oy + 40, menuText());
    at("slider_panel.bmp", 128, 38, Mode::Keyed);
    at("slider_ball.bmpa", 128 + 80 - 8, 38 + 10 - 8, Mode::Alpha);
    drawText(s, font, "Flip Screen", ox + 36, oy + 75, menuText());
    at("filled_curl.bmp", 200, 75, Mode::Keyed);
    drawText(s, font, "Rotate Key", ox + 35, oy + 150, menuText());
    drawText(s, font, "Central Key", ox + 135, oy + 150, menuText());
    drawText(s, font, "Click here to redefine the key", ox + 35, oy + 170, fromRgb565(0x9505));
    drawText(s, font, "Back", ox + 140, oy + 215, menuText());

    const int hx = ox + 330;
    s.rect(hx, oy, 320, 240, menuBackground());
    const char* lines[] = {"During the game you can activate Game", "menu by pressing Menu shape button.",
                           "You can minimize the puzzle game to", "switch to other applications on your",
                           "pda, abort doing the current puzzle", "and come to the main menu to choose",
                           "another picture or to choose", "background color for the current",
                           "puzzle. You can hide Game menu by", "pressing Menu button again."};
    drawText(s, font, "Help", hx + 140, oy + 10, menuText());
    for (int k = 0; k < 10; ++k) drawText(s, font, lines[k], hx + (306 - measure(lines[k])) / 2, oy + 27 + 19 * k, menuText());
    drawText(s, font, "Back", hx + 140, oy + 217, menuText());
    drawUpright(s, load(dir, "scroll_down.bmp"), hx + 301, oy + 219, Mode::Keyed);
    drawUpright(s, load(dir, "scroll_up.bmp"), hx + 301, oy + 6, Mode::Keyed);
    drawUpright(s, load(dir, "scroll_line.bmp"), hx + 305, oy + 22, Mode::Opaque);
    drawUpright(s, load(dir, "scroll_line.bmp"), hx + 312, oy + 22, Mode::Opaque);
    drawUpright(s, load(dir, "scroller.bmp"), hx + 305, oy + 22 + 189 * 29 / 30, Mode::Keyed);
}

// The game screen: a preset picture cut in the fancy style, menu open (screen dimmed behind it).
void fancyLayout(Sheet& s, const std::string& dir, int ox, int oy, const std::string& preset, uint32_t seed) {
    int w = 0, h = 0;
    const FramePicture pic = presetLandscape(dir, preset, w, h);
    if (pic.pixels.empty()) return;
    std::vector<ShapeBytes> outlines;
    std::vector<ShapeBytes> parts;
    std::vector<int> counts;
    for (const FigureFiles& f : figureFiles()) {
        outlines.push_back(loadMask(dir, f.outline));
        counts.push_back(static_cast<int>(f.parts.size()));
        for (const std::string& p : f.parts) parts.push_back(loadMask(dir, p));
    }
    // Frame picture 240 x 320 (the landscape photo turned); piece owner per frame pixel.
    const int W = h, H = w;
    const FancyLayout layout = layOutFigures(outlines, counts, W, H, seed);
    std::vector<int> owner(static_cast<size_t>(W) * H, -1);
    int piece = 0, firstPart = 0;
    std::vector<int> partBase;
    for (int c : counts) {
        partBase.push_back(firstPart);
        firstPart += c;
    }
    for (const LaidFigure& f : layout.placed) {
        const ShapeBytes& o = outlines[f.figure];
        // A stretched figure piece reaches the picture's edge; its mask's edge rows are all frame.
        const int fullW = f.stretchW ? f.stretchW : f.w, fullH = f.stretchH ? f.stretchH : f.h;
        for (int j = 0; j < fullH; ++j)
            for (int i = 0; i < fullW; ++i)
                if (!f.whole || i >= f.w || j >= f.h || o.mask[static_cast<size_t>(j) * o.width + i])
                    owner[static_cast<size_t>(f.y + j) * W + f.x + i] = piece;
        ++piece;
        if (!f.whole) continue;
        for (int p = 0; p < counts[f.figure]; ++p, ++piece) {
            const ShapeBytes& m = parts[partBase[f.figure] + p];
            for (int j = 0; j < f.h; ++j)
                for (int i = 0; i < f.w; ++i)
                    if (m.mask[static_cast<size_t>(j) * m.width + i]) owner[static_cast<size_t>(f.y + j) * W + f.x + i] = piece;
        }
    }
    // Landscape pixel (X, Y) is frame (x = Y, y = H - 1 - X).
    for (int Y = 0; Y < 240 && Y < W; ++Y)
        for (int X = 0; X < 320 && X < H; ++X) {
            const int fx = Y, fy = H - 1 - X;
            const int k = owner[static_cast<size_t>(fy) * W + fx];
            Rgb c = fromRgb565(pic.pixels[static_cast<size_t>(Y) * pic.width + X]);
            auto other = [&](int dx, int dy) {
                const int x = fx + dx, y = fy + dy;
                return x >= 0 && y >= 0 && x < W && y < H && owner[static_cast<size_t>(y) * W + x] != k;
            };
            if (k < 0) c = rgb(255, 0, 255);
            else if (other(1, 0) || other(0, 1)) c = mix(c, rgb(255, 255, 255), 0.8f);
            s.blend(ox + X, oy + Y, c, 1.0f);
        }
    label(s, ox, oy + 242, preset + ": " + std::to_string(layout.pieceCount) + " pieces (magenta: no piece)");
}

void figureGallery(Sheet& s, const std::string& dir, int ox, int oy) {
    const Rgb partColours[] = {rgb(230, 90, 70), rgb(90, 190, 90), rgb(80, 140, 240), rgb(230, 200, 60)};
    int X = ox;
    for (const FigureFiles& f : figureFiles()) {
        const ShapeBytes o = loadMask(dir, f.outline);
        std::vector<ShapeBytes> parts;
        for (const std::string& p : f.parts) parts.push_back(loadMask(dir, p));
        const int lw = o.height;  // landscape width
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const size_t i = static_cast<size_t>(y) * o.width + x;
                Rgb c = o.mask[i] ? rgb(70, 70, 90) : rgb(0, 0, 0);
                for (size_t p = 0; p < parts.size(); ++p)
                    if (parts[p].mask[i]) c = partColours[p];
                s.blend(X + lw - 1 - y, oy + x + 14, c, 1.0f);
            }
        label(s, X, oy, f.outline.substr(5, f.outline.size() - 10));
        X += std::max(lw, 56) + 8;
    }
}

void progress(Sheet& s, const std::string& dir, int ox, int oy) {
    const FramePicture bar = load(dir, "progress_bar.bmpa");
    int X = ox;
    for (int threshold : {255, 200, 170, 140, 110, 80}) {
        s.rect(X, oy + 14, bar.height, bar.width, rgb(60, 70, 110));
        for (int y = 0; y < bar.height; ++y)
            for (int x = 0; x < bar.width; ++x) {
                const size_t i = static_cast<size_t>(y) * bar.width + x;
                const int a = bar.alpha[i];
                if (a == 0) continue;
                const int lx = X + bar.height - 1 - y, ly = oy + 14 + x;
                if (a > threshold) s.blend(lx, ly, fromRgb565(bar.pixels[i]), 1.0f);
                else s.blend(lx, ly, rgb(0, 0, 0), 0.25f);
            }
        label(s, X, oy, "threshold " + std::to_string(threshold));
        X += bar.height + 10;
    }
}

bool writePng(const std::string& path, const Sheet& s) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s.width);
    image.height = static_cast<png_uint_32>(s.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, s.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

bool writeContactSheet(const std::string& dir, const std::string& pngPath) {
    Sheet s(1340, 2100, rgb(40, 40, 48));
    const Font font = loadFont(dir);
    label(s, 10, 4, "Main menu (1:1, upright as seen)");
    mainMenu(s, dir, font, 10, 20);
    label(s, 340, 4, "Options screen");
    label(s, 670, 4, "Help screen (lines 29-38)");
    optionsAndHelp(s, dir, font, 340, 20);

    // Every picture on its own, three times its size.
    const struct {
        const char* name;
        Mode mode;
    } pictures[] = {{"left_arrow.bmp", Mode::Keyed}, {"right_arrow.bmp", Mode::Keyed}, {"question.bmp", Mode::Keyed},
                    {"plus.bmp", Mode::Keyed}, {"disabled_plus.bmp", Mode::Keyed}, {"minus.bmp", Mode::Keyed},
                    {"disabled_minus.bmp", Mode::Keyed}, {"curl.bmp", Mode::Keyed}, {"filled_curl.bmp", Mode::Keyed},
                    {"rect_style.bmp", Mode::Keyed}, {"filled_rect_style.bmp", Mode::Keyed},
                    {"classic_style.bmp", Mode::Keyed}, {"filled_classic_style.bmp", Mode::Keyed},
                    {"curl_style.bmp", Mode::Keyed}, {"filled_curl_style.bmp", Mode::Keyed},
                    {"fancy_style.bmp", Mode::Keyed}, {"filled_fancy_style.bmp", Mode::Keyed},
                    {"scroll_up.bmp", Mode::Keyed}, {"scroll_down.bmp", Mode::Keyed}, {"scroller.bmp", Mode::Keyed},
                    {"slider_ball.bmpa", Mode::Alpha}, {"popup_menu_closed.bmp", Mode::Keyed},
                    {"popup_menu.bmp", Mode::Keyed}};
    int X = 10, Y = 290, rowHeight = 0;
    for (const auto& p : pictures) {
        const FramePicture pic = load(dir, p.name);
        const int lw = pic.height * 3, lh = pic.width * 3;
        if (X + lw > 1320) {
            X = 10;
            Y += rowHeight + 24;
            rowHeight = 0;
        }
        s.rect(X, Y + 14, lw, lh, menuBackground());
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const uint16_t v = pic.pixels[static_cast<size_t>(y) * pic.width + x];
                const float a = p.mode == Mode::Alpha ? pic.alpha[static_cast<size_t>(y) * pic.width + x] / 255.0f : (v ? 1.0f : 0.0f);
                if (a > 0) s.blend(X / 3 + pic.height - 1 - y, (Y + 14) / 3 + x, fromRgb565(v), a, 3);
            }
        label(s, X, Y, std::string(p.name) + " " + std::to_string(pic.height) + "x" + std::to_string(pic.width));
        X += std::max(lw, 150) + 12;
        rowHeight = std::max(rowHeight, lh + 14);
    }
    Y += rowHeight + 24;
    label(s, 10, Y, "Font strip, twice its size");
    const Font f = loadFont(dir);
    drawText(s, f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 5, Y / 2 + 8, menuText(), 2);
    drawText(s, f, ".,()! :-' 0123456789  Have a nice play! fifi ffi Hi (Flip Screen) you'll", 5, Y / 2 + 28,
             menuText(), 2);
    drawText(s, f, "Shape style Difficulty Rotation Options Sound Rotate Key D-Pad Left Key Code 200", 5,
             Y / 2 + 48, menuText(), 2);
    Y += 150;
    label(s, 10, Y, "Figures (grey: the figure piece; colours: its parts)");
    figureGallery(s, dir, 10, Y + 14);
    Y += 150;
    label(s, 10, Y, "Progress bar as it fills");
    progress(s, dir, 10, Y + 14);
    Y += 150;
    fancyLayout(s, dir, 10, Y, "house1.bmp", 7);
    fancyLayout(s, dir, 340, Y, "field.bmp", 1234);
    fancyLayout(s, dir, 670, Y, "cats.bmp", 99);
    Y += 262;
    const char* presets[] = {"cats.bmp", "house1.bmp", "classic_car.bmp", "field.bmp", "christmas_toys.bmp",
                             "squirrel.bmp", "tower.bmp", "waterfall1.bmp"};
    for (int k = 0; k < 8; ++k) {
        int w = 0, h = 0;
        const FramePicture p = presetLandscape(dir, presets[k], w, h);
        const int px = 10 + (k % 4) * 330, py = Y + (k / 4) * 258;
        if (!p.pixels.empty()) drawPlain(s, p, px, py + 14);
        label(s, px, py, presets[k]);
    }
    if (Y + 2 * 258 > s.height) std::fprintf(stderr, "assetgen: contact sheet cut at the bottom\n");
    return writePng(pngPath, s);
}

}  // namespace assetgen
