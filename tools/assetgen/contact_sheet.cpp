// A PNG of every asset as the player sees it: each picture upright in the landscape screen, the main
// menu put together from its pictures, the font setting the help text, the figures with their parts,
// a fancy layout over a preset picture, the progress bar filling, and the preset pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "screens/main_menu_layout.h"
#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/sheet.h"

namespace assetgen {

namespace {

// Paints the 320 x 240 main menu at (ox, oy) from the shared menu_layout positions. Later draws
// cover earlier ones, so the background comes first and each slot border goes over its thumbnail.
void mainMenu(Sheet& s, const std::string& dir, const Font& font, int ox, int oy) {
    using namespace menu_layout;
    s.rect(ox, oy, 320, 240, menuBackground());
    auto at = [&](const std::string& name, Place p, Mode m) { drawUpright(s, load(dir, name), ox + p.X, oy + p.Y, m); };
    auto text = [&](const char* words, Place p) { drawText(s, font, words, ox + p.X, oy + p.Y, menuText()); };
    at("velmorant.bmpa", kTitle, Mode::Alpha);
    at("exit.bmpa", kExitWord, Mode::Alpha);
    at("options.bmpa", kOptionsWord, Mode::Alpha);
    at("play.bmpa", kPlayWord, Mode::Alpha);
    // One full-width separator line at x 0 for each entry in kSeparatorY.
    for (const int16_t Y : kSeparatorY) at("gradient_line.bmp", Place{0, Y}, Mode::Opaque);
    text("Shape style", kShapeStyleText);
    text("Difficulty", kDifficultyText);
    text("Rotation", kRotationText);
    const char* slots[] = {"cats.bmp", "house1.bmp", "classic_car.bmp"};
    // The middle slot passes 1.0 to drawThumb and the side slots 0.25. A preset that cannot be
    // read loses only its thumbnail, and its border is still drawn.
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

// Draws the options screen at ox and the help screen at ox + 330, each 320 wide with a 10-pixel
// gap.
void optionsAndHelp(Sheet& s, const std::string& dir, const Font& font, int ox, int oy) {
    s.rect(ox, oy, 320, 240, menuBackground());
    auto at = [&](const std::string& name, int X, int Y, Mode m) { drawUpright(s, load(dir, name), ox + X, oy + Y, m); };
    drawText(s, font, "Options", ox + 132, oy + 10, menuText());
    drawText(s, font, "Sound", ox + 38, oy + 40, menuText());
    at("slider_panel.bmp", 128, 38, Mode::Keyed);
    // The ball sits 20 + 50 past the panel's left edge for the half-way setting, and 8 above the
    // panel's y + 10.
    at("slider_ball.bmpa", 128 + 20 + 50, 38 + 10 - 8, Mode::Alpha);  // 50 %
    drawText(s, font, "Flip Screen", ox + 36, oy + 75, menuText());
    at("filled_curl.bmp", 200, 75, Mode::Keyed);
    drawText(s, font, "Rotate Key", ox + 35, oy + 150, menuText());
    drawText(s, font, "Return", ox + 135, oy + 150, menuText());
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
    // Centres each line in 306 pixels: a 200-pixel line starts at 53. Lines are 19 apart from y
    // 27.
    for (int k = 0; k < 10; ++k) drawText(s, font, lines[k], hx + (306 - measure(lines[k])) / 2, oy + 27 + 19 * k, menuText());
    drawText(s, font, "Back", hx + 140, oy + 217, menuText());
    drawUpright(s, load(dir, "scroll_down.bmp"), hx + 301, oy + 219, Mode::Keyed);
    drawUpright(s, load(dir, "scroll_up.bmp"), hx + 301, oy + 6, Mode::Keyed);
    drawUpright(s, load(dir, "scroll_line.bmp"), hx + 305, oy + 22, Mode::Opaque);
    drawUpright(s, load(dir, "scroll_line.bmp"), hx + 312, oy + 22, Mode::Opaque);
    // 189 * 29 / 30 is 182 in integer arithmetic, so the scroller sits at track top 22 + 182.
    drawUpright(s, load(dir, "scroller.bmp"), hx + 305, oy + 22 + 189 * 29 / 30, Mode::Keyed);
}

// The game screen: a preset picture cut in the fancy style, menu open (screen dimmed behind it).
void fancyLayout(Sheet& s, const std::string& dir, int ox, int oy, const std::string& preset, uint32_t seed) {
    // Nothing is drawn, not even the label, when the preset cannot be read.
    int w = 0, h = 0;
    const FramePicture pic = presetLandscape(dir, preset, w, h);
    if (pic.pixels.empty()) return;
    std::vector<ShapeBytes> outlines;
    std::vector<ShapeBytes> parts;
    std::vector<int> counts;
    // Parts are kept in one flat list in figureFiles order, with counts holding how many belong to
    // each figure.
    for (const FigureFiles& f : figureFiles()) {
        outlines.push_back(loadMask(dir, f.outline));
        counts.push_back(static_cast<int>(f.parts.size()));
        for (const std::string& p : f.parts) parts.push_back(loadMask(dir, p));
    }
    // Frame picture 240 x 320 (the landscape photo turned); piece owner per frame pixel.
    const int W = h, H = w;
    const FancyLayout layout = layOutFigures(outlines, counts, W, H, seed);
    // -1 marks a frame pixel no piece owns.
    std::vector<int> owner(static_cast<size_t>(W) * H, -1);
    int piece = 0, firstPart = 0;
    std::vector<int> partBase;
    // Running start of each figure's parts in the flat list: counts {2, 3} give {0, 2}.
    for (int c : counts) {
        partBase.push_back(firstPart);
        firstPart += c;
    }
    // Piece numbers follow placement order: each figure piece, then its parts if it is whole.
    // Parts are written after their figure, so they take over the pixels their masks cover.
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
            // Limited to the 320 x 240 screen and to the frame's size.
            const int fx = Y, fy = H - 1 - X;
            const int k = owner[static_cast<size_t>(fy) * W + fx];
            // The preset is indexed in landscape order, unlike owner, which is in frame order.
            Rgb c = fromRgb565(pic.pixels[static_cast<size_t>(Y) * pic.width + X]);
            auto other = [&](int dx, int dy) {
                const int x = fx + dx, y = fy + dy;
                // Pixels outside the frame never count as another piece, so the picture's own edge
                // gets no outline.
                return x >= 0 && y >= 0 && x < W && y < H && owner[static_cast<size_t>(y) * W + x] != k;
            };
            if (k < 0) c = rgb(255, 0, 255);
            else if (other(1, 0) || other(0, 1)) c = mix(c, rgb(255, 255, 255), 0.8f);
            s.blend(ox + X, oy + Y, c, 1.0f);
        }
    label(s, ox, oy + 242, preset + ": " + std::to_string(layout.pieceCount) + " pieces (magenta: no piece)");
}

// Each outline is drawn upright with its parts coloured over it. Mask pixel (x, y) lands at
// landscape (X + lw - 1 - y, oy + 14 + x), the same rotation as the frame pictures.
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
        // The label drops the first five and last five characters of the outline's file name.
        label(s, X, oy, f.outline.substr(5, f.outline.size() - 10));
        // Columns are at least 56 wide plus an 8-pixel gap.
        X += std::max(lw, 56) + 8;
    }
}

void progress(Sheet& s, const std::string& dir, int ox, int oy) {
    const FramePicture bar = load(dir, "progress_bar.bmpa");
    int X = ox;
    // An 8-bit alpha never exceeds 255, so the first copy shows the empty bar. Lower thresholds
    // colour more of it.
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

// Every picture on its own, three times its size, in rows from Y; returns the Y below the last row.
int pictureGallery(Sheet& s, const std::string& dir, int Y) {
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
    // Pictures are tripled and wrap to a new row once they would pass x 1320.
    int X = 10, rowHeight = 0;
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
                // Keyed pictures treat colour 0 as transparent, while alpha pictures use their
                // alpha plane.
                const float a = p.mode == Mode::Alpha ? pic.alpha[static_cast<size_t>(y) * pic.width + x] / 255.0f : (v ? 1.0f : 0.0f);
                // Positions are divided by three because blend is given 3 as its last argument. An
                // X that is not a multiple of three shifts the picture by up to two sheet pixels.
                if (a > 0) s.blend(X / 3 + pic.height - 1 - y, (Y + 14) / 3 + x, fromRgb565(v), a, 3);
            }
        // The label gives the upright size, frame height by frame width.
        label(s, X, Y, std::string(p.name) + " " + std::to_string(pic.height) + "x" + std::to_string(pic.width));
        X += std::max(lw, 150) + 12;
        rowHeight = std::max(rowHeight, lh + 14);
    }
    return Y + rowHeight + 24;
}

void fontSample(Sheet& s, const std::string& dir, int Y) {
    label(s, 10, Y, "Font strip, twice its size");
    const Font f = loadFont(dir);
    // Y is halved because drawText is given scale 2 as its last argument.
    drawText(s, f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 5, Y / 2 + 8, menuText(), 2);
    drawText(s, f, ".,()! :-' 0123456789  Have a nice play! fifi ffi Hi (Flip Screen) you'll", 5, Y / 2 + 28,
             menuText(), 2);
    drawText(s, f, "Shape style Difficulty Rotation Options Sound Rotate Key D-Pad Left Key Code 200", 5,
             Y / 2 + 48, menuText(), 2);
}

}  // namespace

// Lays out every section on one 1340 x 2100 sheet and returns writePng's result. Each middle
// section takes a fixed 150-pixel band below the picture gallery, whose height depends on the
// pictures.
bool writeContactSheet(const std::string& dir, const std::string& pngPath) {
    Sheet s(1340, 2100, rgb(40, 40, 48));
    const Font font = loadFont(dir);
    label(s, 10, 4, "Main menu (1:1, upright as seen)");
    mainMenu(s, dir, font, 10, 20);
    label(s, 340, 4, "Options screen");
    label(s, 670, 4, "Help screen (lines 29-38)");
    optionsAndHelp(s, dir, font, 340, 20);

    int Y = pictureGallery(s, dir, 290);
    fontSample(s, dir, Y);
    Y += 150;
    label(s, 10, Y, "Figures (grey: the figure piece; colours: its parts)");
    figureGallery(s, dir, 10, Y + 14);
    Y += 150;
    label(s, 10, Y, "Progress bar as it fills");
    progress(s, dir, 10, Y + 14);
    Y += 150;
    // Each layout passes its own fixed seed to layOutFigures.
    fancyLayout(s, dir, 10, Y, "house1.bmp", 7);
    fancyLayout(s, dir, 340, Y, "field.bmp", 1234);
    fancyLayout(s, dir, 670, Y, "cats.bmp", 99);
    Y += 262;
    const char* presets[] = {"cats.bmp", "house1.bmp", "classic_car.bmp", "field.bmp", "christmas_toys.bmp",
                             "squirrel.bmp", "tower.bmp", "waterfall1.bmp"};
    for (int k = 0; k < 8; ++k) {
        int w = 0, h = 0;
        const FramePicture p = presetLandscape(dir, presets[k], w, h);
        // Four presets per row, 330 apart, in rows 258 tall.
        const int px = 10 + (k % 4) * 330, py = Y + (k / 4) * 258;
        if (!p.pixels.empty()) drawPlain(s, p, px, py + 14);
        label(s, px, py, presets[k]);
    }
    // Only the presets' final row is checked, and the sheet is still written when it runs over.
    if (Y + 2 * 258 > s.height) std::fprintf(stderr, "assetgen: contact sheet cut at the bottom\n");
    return writePng(pngPath, s);
}

}  // namespace assetgen
