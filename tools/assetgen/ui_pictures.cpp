// The menus' small pictures (16-bit, keyed on black): arrows, signs, frames, style buttons, check
// boxes, the in-game menu strip, the slider panel and the help screen's scroll bar.
#include <cmath>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/text_render.h"

namespace assetgen {

namespace {

// The palette shared by the pictures below. Gold runs from kGoldLight at the top to kGoldDark at
// the bottom, and the panel colours give the blue menu panels.
const Rgb kGoldLight = rgb(255, 246, 160);
const Rgb kGoldDark = rgb(196, 138, 24);
const Rgb kOutline = rgb(70, 44, 8);
const Rgb kGrey = rgb(104, 110, 136);
const Rgb kGreyDark = rgb(62, 66, 92);
const Rgb kPanelTop = rgb(44, 72, 150);
const Rgb kPanelBottom = rgb(22, 40, 98);
const Rgb kPanelEdge = rgb(150, 170, 230);

// The gradient spans rows y0 to y1, so callers pass the shape's own top and bottom to get the
// whole light-to-dark range on it.
Paint gold(float y0, float y1) { return verticalGradient(kGoldLight, kGoldDark, y0, y1); }

// The canvas is converted with menuBackground() as the key colour and encoded in format A. The
// result is whether saveAsset succeeded.
bool saveKeyed(const std::string& folder, const std::string& name, const Canvas& c) {
    return saveAsset(folder, name, encodeFormatA(keyedPicture(c, menuBackground())));
}

// A shape in gold with a thin dark rim, the look of every active control.
void paintGoldShape(Canvas& c, const Inside& shape, float y0, float y1) {
    // The shape grown by one pixel is painted dark first, and the shape itself over it, which
    // leaves a one-pixel dark rim. Swapping the two fills would hide the gold.
    const Mask m = rasterise(c.width, c.height, shape);
    c.fill(dilate(m, 1.0f), solid(kOutline));
    c.fill(m, gold(y0, y1));
}

// Same rim-then-fill order as paintGoldShape, but in grey with a gradient over the whole canvas
// height. makeSigns uses it for the disabled plus.
void paintGreyShape(Canvas& c, const Inside& shape) {
    const Mask m = rasterise(c.width, c.height, shape);
    c.fill(dilate(m, 1.0f), solid(rgb(30, 32, 52)));
    c.fill(m, verticalGradient(kGrey, kGreyDark, 0, float(c.height)));
}

// Outline of a puzzle piece in a size x size box: each side flat (0), with a knob out (+1) or a
// socket in (-1); `curly` bends the sides into waves.
Inside pieceShape(float x0, float y0, float size, int top, int right, int bottom, int left, bool curly) {
    const float s = size;
    // With size 13 the knob radius is 2.08.
    const float knob = s * 0.16f;
    auto side = [&](float t) {  // wave offset along a side
        // One full sine period per side with amplitude 7% of the size (0.91 px at size 13). It is
        // zero at t = 0 and t = 0.5, so every corner stays on the square.
        return curly ? std::sin(t * 2.0f * float(M_PI)) * s * 0.07f : 0.0f;
    };
    std::vector<float> body;
    // The four sides go round clockwise with 40 points each, giving a 160-vertex polygon.
    const int steps = 40;
    for (int i = 0; i < steps; ++i) {  // top, left to right
        const float t = float(i) / steps;
        body.push_back(x0 + t * s);
        body.push_back(y0 + side(t));
    }
    for (int i = 0; i < steps; ++i) {  // right, top to bottom
        const float t = float(i) / steps;
        body.push_back(x0 + s - side(t));
        body.push_back(y0 + t * s);
    }
    for (int i = 0; i < steps; ++i) {  // bottom, right to left
        const float t = float(i) / steps;
        body.push_back(x0 + s - t * s);
        body.push_back(y0 + s - side(t));
    }
    for (int i = 0; i < steps; ++i) {  // left, bottom to top
        const float t = float(i) / steps;
        body.push_back(x0 + side(t));
        body.push_back(y0 + s - t * s);
    }
    const float cx = x0 + s / 2, cy = y0 + s / 2;
    std::vector<Inside> out{polygon(body)};
    std::vector<Inside> in;
    // A knob (+1) joins the union and a socket (-1) becomes a hole. The centre lies 0.75 radius
    // outside the edge for +1 and inside for -1: a top knob at y0 5.5 with radius 2.08 is centred
    // at 3.94.
    auto knobAt = [&](int kind, float kx, float ky) {
        if (kind > 0) out.push_back(circle(kx, ky, knob));
        if (kind < 0) in.push_back(circle(kx, ky, knob));
    };
    knobAt(top, cx, y0 - knob * 0.75f * top);
    knobAt(right, x0 + s + knob * 0.75f * right, cy);
    knobAt(bottom, cx, y0 + s + knob * 0.75f * bottom);
    knobAt(left, x0 - knob * 0.75f * left, cy);
    Inside shape = unite(out);
    // Holes are cut after the union, so a socket also removes any part of a knob that reaches into
    // it.
    for (const Inside& hole : in) shape = subtract(shape, hole);
    return shape;
}

// A chess pawn, the emblem of the figure style, inside w x h.
Inside pawnShape(float x0, float y0, float w, float h) {
    // A head circle, a tapering body, a thin collar under the head and a wide rounded base, all in
    // fractions of w and h.
    return unite({circle(x0 + w * 0.5f, y0 + h * 0.2f, w * 0.2f),
                  polygon({x0 + w * 0.36f, y0 + h * 0.34f, x0 + w * 0.64f, y0 + h * 0.34f,
                           x0 + w * 0.74f, y0 + h * 0.78f, x0 + w * 0.26f, y0 + h * 0.78f}),
                  roundRect(x0 + w * 0.3f, y0 + h * 0.33f, x0 + w * 0.7f, y0 + h * 0.4f, 1.0f),
                  roundRect(x0 + w * 0.12f, y0 + h * 0.78f, x0 + w * 0.88f, y0 + h * 0.98f, 2.0f)});
}

// Style pictures: the shape drawn as a gold line when not chosen, filled when chosen.
bool makeStylePair(const std::string& folder, const std::string& name, int w, int h, const Inside& shape) {
    Canvas off(w, h);
    const Mask m = rasterise(w, h, shape);
    // A point stays in `inner` only if every offset on a 0.7 grid within radius about 1.41 is
    // still inside the shape. This erodes the shape by about 1.4 pixels, so m minus inner is a
    // line of that width.
    const Mask inner = rasterise(w, h, [&](float x, float y) {
        for (float dy = -1.4f; dy <= 1.41f; dy += 0.7f)
            for (float dx = -1.4f; dx <= 1.41f; dx += 0.7f)
                if (dx * dx + dy * dy <= 2.0f && !shape(x + dx, y + dy)) return false;
        return true;
    });
    off.fill(minus(m, inner), gold(0, float(h)));
    Canvas on(w, h);
    on.fill(dilate(m, 1.0f), solid(kOutline));
    on.fill(m, gold(0, float(h)));
    // inner minus its copy shifted by (1, 1) leaves a one-pixel band along one side of each edge,
    // blended in cream at 0.6.
    on.fill(minus(inner, shifted(inner, 1, 1)), solid(rgb(255, 255, 220)), 0.6f);
    // The filled picture is written only if the plain one was saved.
    return saveKeyed(folder, name + "_style.bmp", off) && saveKeyed(folder, "filled_" + name + "_style.bmp", on);
}

bool makeArrows(const std::string& folder) {
    Canvas left(20, 20), right(20, 20);
    // Each gradient runs over rows 2 to 18, which cover the triangles' height of 2.5 to 17.5.
    paintGoldShape(left, polygon({15.5f, 2.5f, 15.5f, 17.5f, 3.0f, 10.0f}), 2, 18);
    paintGoldShape(right, polygon({4.5f, 2.5f, 4.5f, 17.5f, 17.0f, 10.0f}), 2, 18);
    return saveKeyed(folder, "left_arrow.bmp", left) && saveKeyed(folder, "right_arrow.bmp", right);
}

bool makeQuestion(const std::string& folder) {
    Canvas c(20, 20);
    paintGoldShape(c, circle(10, 10, 8.6f), 1, 19);
    // The mark is fitted to 10 x 13 so it stays inside the disc of radius 8.6.
    const TextInk q = setTextToFit(fontFile("DejaVuSans-Bold.ttf"), "?", 10, 13);
    // It is painted in menuBackground(), the colour saveKeyed uses as its key. It sits one row
    // below centre: an 8-wide mask starts at column 6.
    c.fillMaskAt(q.mask, (20 - q.mask.width) / 2, (20 - q.mask.height) / 2 + 1, solid(menuBackground()));
    return saveKeyed(folder, "question.bmp", c);
}

bool makeSigns(const std::string& folder) {
    // Two 11 x 3 bars crossing at the centre of the 13 x 13 canvas.
    const Inside plus = unite({roundRect(1, 5, 12, 8, 0.8f), roundRect(5, 1, 8, 12, 0.8f)});
    Canvas p(13, 13), pd(13, 13);
    paintGoldShape(p, plus, 1, 12);
    paintGreyShape(pd, plus);
    const Inside bar = roundRect(0.5f, 0.2f, 10.5f, 2.8f, 0.8f);
    Canvas m(11, 3), md(11, 3);
    m.fill(bar, solid(menuText()));
    // A lighter strip over the top row of the bar, blended at 0.7.
    m.fill(roundRect(0.5f, 0.2f, 10.5f, 1.0f, 0.4f), solid(kGoldLight), 0.7f);
    md.fill(bar, solid(kGrey));
    return saveKeyed(folder, "plus.bmp", p) && saveKeyed(folder, "disabled_plus.bmp", pd) &&
           saveKeyed(folder, "minus.bmp", m) && saveKeyed(folder, "disabled_minus.bmp", md);
}

bool makeFrameAndLine(const std::string& folder) {
    Canvas border(104, 78);
    // Each subtract leaves a one-pixel ring: dark gold outside, light gold just inside it.
    border.fill(subtract(roundRect(0, 0, 104, 78, 1.5f), roundRect(1, 1, 103, 77, 0)), solid(kGoldDark));
    border.fill(subtract(roundRect(1, 1, 103, 77, 0), roundRect(2, 2, 102, 76, 0)), solid(kGoldLight));
    Canvas line(320, 2);
    for (int x = 0; x < 320; ++x) {
        // Bright in the middle, fading into the background at both ends.
        const float t = std::pow(std::sin(float(M_PI) * (x + 0.5f) / 320.0f), 0.6f);
        line.fill(roundRect(float(x), 0, float(x + 1), 1, 0), solid(mix(menuBackground(), kGoldLight, t)));
        line.fill(roundRect(float(x), 1, float(x + 1), 2, 0), solid(mix(menuBackground(), kGoldDark, t)));
    }
    // The line is saved with opaquePicture, not keyed like the other pictures.
    return saveKeyed(folder, "image_border.bmp", border) &&
           saveAsset(folder, "gradient_line.bmp", encodeFormatA(opaquePicture(line, menuBackground())));
}

bool makeCheckBoxes(const std::string& folder) {
    // A ring 2 px wide. The checked picture fills the inside dark blue before the ring is drawn
    // over it.
    const Inside box = subtract(roundRect(1, 1, 15, 15, 3), roundRect(3, 3, 13, 13, 1.5f));
    Canvas off(16, 16), on(16, 16);
    off.fill(box, gold(0, 16));
    on.fill(roundRect(3, 3, 13, 13, 1.5f), solid(rgb(30, 52, 120)));
    on.fill(box, gold(0, 16));
    // Two capsules meeting at (7, 11.2) make the tick. Its rim is dilated by 0.8, thinner than the
    // 1.0 used elsewhere.
    const Inside tick = unite({capsule(4.2f, 8.2f, 7.0f, 11.2f, 1.3f), capsule(7.0f, 11.2f, 13.6f, 3.0f, 1.3f)});
    const Mask t = rasterise(16, 16, tick);
    on.fill(dilate(t, 0.8f), solid(kOutline));
    on.fill(t, solid(rgb(120, 240, 110)));
    return saveKeyed(folder, "curl.bmp", off) && saveKeyed(folder, "filled_curl.bmp", on);
}

// The in-game menu in landscape: a strip 41 wide hanging from the top-right corner of the screen.
// Cells from the top: tab 0-12, colour 13-30, hint 31-47, abort 48-63, minimise 64-79, quit 80-98.
void paintMenuTab(Canvas& c) {
    // "MENU" with one pixel of tracking, fitted to 31 x 8 and centred in the 41 x 13 tab cell.
    const TextInk word = setTextToFit(fontFile("DejaVuSans-Bold.ttf"), "MENU", 31, 8, 1);
    c.fillMaskAt(word.mask, (41 - word.mask.width) / 2, (13 - word.mask.height) / 2, solid(menuText()));
}

bool makePopupMenu(const std::string& folder) {
    Canvas closed(41, 13);
    // The rectangle starts at y -6, so its top corners fall outside the canvas and only the bottom
    // corners show round. The inner fill keeps x up to 41, so the edge colour shows only on the
    // left and bottom.
    const Inside tab = roundRect(0, -6, 41, 13, 5);
    closed.fill(tab, solid(kPanelEdge));
    closed.fill(roundRect(1, -6, 41, 12, 4), verticalGradient(kPanelTop, kPanelBottom, 0, 13));
    paintMenuTab(closed);

    Canvas open(41, 99);
    open.fill(roundRect(0, -6, 41, 99, 5), solid(kPanelEdge));
    open.fill(roundRect(1, -6, 41, 98, 4), verticalGradient(kPanelTop, kPanelBottom, 0, 99));
    paintMenuTab(open);
    // Separator lines lie on the cell boundaries listed above the tab painter, blended at 0.55.
    for (int y : {13, 31, 48, 64, 80}) open.fill(roundRect(3, float(y), 40, float(y) + 1, 0), solid(kPanelEdge), 0.55f);

    // Colour: three paint drops.
    open.fill(circle(13, 22, 4.2f), solid(rgb(232, 60, 52)));
    open.fill(circle(21, 22, 4.2f), solid(rgb(84, 204, 76)));
    open.fill(circle(29, 22, 4.2f), solid(rgb(70, 140, 255)));
    // Hint: an eye.
    const Inside eye = intersect(circle(21, 47, 14), circle(21, 31, 14));
    open.fill(eye, solid(rgb(246, 246, 240)));
    open.fill(circle(21, 39.5f, 3.6f), solid(rgb(60, 120, 200)));
    open.fill(circle(21, 39.5f, 1.7f), solid(rgb(10, 14, 30)));
    // Abort to the main menu: a house.
    paintGoldShape(open, unite({polygon({21, 49.5f, 30.5f, 57, 11.5f, 57}), roundRect(14, 56, 28, 62.5f, 0)}), 49, 63);
    open.fill(roundRect(19.3f, 58.5f, 22.7f, 62.5f, 0), solid(kPanelBottom));
    // Minimise: a window with its bar dropping down.
    open.fill(subtract(roundRect(12, 66, 30, 77, 1.5f), roundRect(13.5f, 69, 28.5f, 75.5f, 0)), solid(rgb(220, 228, 250)));
    paintGoldShape(open, roundRect(15, 72.5f, 27, 75.5f, 1), 72, 76);
    // Quit: a red cross.
    const Inside cross = unite({capsule(15, 83.5f, 27, 95.5f, 2.0f), capsule(27, 83.5f, 15, 95.5f, 2.0f)});
    const Mask x = rasterise(41, 99, cross);
    open.fill(dilate(x, 1.0f), solid(rgb(60, 8, 8)));
    open.fill(x, solid(rgb(240, 70, 56)));
    return saveKeyed(folder, "popup_menu_closed.bmp", closed) && saveKeyed(folder, "popup_menu.bmp", open);
}

bool makeSliderPanel(const std::string& folder) {
    // 156 x 20: radius 10, arrow centres at 10 and 146; the 16-pixel ball's left edge travels from 20 to
    // 120, one pixel a percent, so its centre runs along the groove from 28 (silent) to 128 (full).
    Canvas c(156, 20);
    c.fill(roundRect(0.5f, 0.5f, 155.5f, 19.5f, 9.5f), solid(kPanelEdge));
    c.fill(roundRect(1.5f, 1.5f, 154.5f, 18.5f, 8.5f), verticalGradient(kPanelTop, kPanelBottom, 0, 20));
    // The dark groove, with a lighter line along its lower edge blended at 0.7.
    c.fill(roundRect(26.5f, 8.5f, 129.5f, 11.5f, 1.5f), solid(rgb(8, 14, 40)));
    c.fill(roundRect(26.5f, 10.5f, 129.5f, 11.5f, 0.5f), solid(rgb(110, 130, 190)), 0.7f);
    // Marks at both ends of the groove: no sound and full volume.
    c.fill(roundRect(27.5f, 5.5f, 28.5f, 14.5f, 0.5f), solid(rgb(110, 130, 190)));
    c.fill(roundRect(127.5f, 5.5f, 128.5f, 14.5f, 0.5f), solid(rgb(110, 130, 190)));
    // The left and right arrows around the centres 10 and 146 described above.
    paintGoldShape(c, polygon({13.5f, 4.5f, 13.5f, 15.5f, 5.5f, 10}), 4, 16);
    paintGoldShape(c, polygon({142.5f, 4.5f, 142.5f, 15.5f, 150.5f, 10}), 4, 16);
    return saveKeyed(folder, "slider_panel.bmp", c);
}

bool makeScrollBar(const std::string& folder) {
    Canvas up(16, 16), down(16, 16);
    up.fill(roundRect(0.5f, 0.5f, 15.5f, 15.5f, 3), verticalGradient(kPanelTop, kPanelBottom, 0, 16));
    down.fill(roundRect(0.5f, 0.5f, 15.5f, 15.5f, 3), verticalGradient(kPanelTop, kPanelBottom, 0, 16));
    // Each triangle's gradient rows are set to its own vertical extent.
    paintGoldShape(up, polygon({8, 3.5f, 13, 11, 3, 11}), 3, 12);
    paintGoldShape(down, polygon({8, 12.5f, 13, 5, 3, 5}), 4, 13);
    // A 1 x 197 track saved opaque, like gradient_line.
    Canvas line(1, 197);
    line.fill(roundRect(0, 0, 1, 197, 0), solid(rgb(96, 116, 180)));
    Canvas scroller(8, 8);
    // A 6 x 6 rounded gold square inside an 8 x 8 canvas, leaving room for the one-pixel rim.
    paintGoldShape(scroller, roundRect(1, 1, 7, 7, 1.8f), 1, 7);
    return saveKeyed(folder, "scroll_up.bmp", up) && saveKeyed(folder, "scroll_down.bmp", down) &&
           saveAsset(folder, "scroll_line.bmp", encodeFormatA(opaquePicture(line, menuBackground()))) &&
           saveKeyed(folder, "scroller.bmp", scroller);
}

}  // namespace

// Both colours are converted from 16-bit RGB565 values through fromRgb565.
Rgb menuBackground() { return fromRgb565(0x1111); }
Rgb menuText() { return fromRgb565(0xEF07); }

bool makeUiPictures(const std::string& folder) {
    // Because of &&, the first failed save stops the rest. The fancy pair is 22 x 26 to fit the
    // pawn, and the others are 22 x 22.
    const bool styles = makeStylePair(folder, "rect", 22, 22, roundRect(3.5f, 3.5f, 18.5f, 18.5f, 0.6f)) &&
                        makeStylePair(folder, "classic", 22, 22, pieceShape(3.5f, 5.5f, 13, 1, 1, -1, 0, false)) &&
                        makeStylePair(folder, "curl", 22, 22, pieceShape(4.5f, 4.5f, 13, -1, 1, 1, -1, true)) &&
                        makeStylePair(folder, "fancy", 22, 26, pawnShape(1, 1, 20, 24));
    // The remaining pictures are made in this order only if all style pairs were saved. Any
    // failure returns false.
    return styles && makeArrows(folder) && makeQuestion(folder) && makeSigns(folder) && makeFrameAndLine(folder) &&
           makeCheckBoxes(folder) && makePopupMenu(folder) && makeSliderPanel(folder) && makeScrollBar(folder);
}

}  // namespace assetgen
