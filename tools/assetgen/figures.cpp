/*
 * Draws the fancy style's figures as landscape masks, checks each one, saves a frame mask and one
 * mask per part, and then measures how many pieces a full picture yields. designs() gives each
 * silhouette and its cut rule in the same order as figureFiles(), and makeFigures pairs the two
 * lists by index. Each drawing is fitted to kFigureWidth, sampled at pixel centres, and must pass
 * figureIsSound before its files are written. layOutFigures replays the game's shelf layout with
 * LayoutRandom over the stored frame outlines for 2000 seeds.
 */
#include "tools/assetgen/figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "tools/assetgen/asset_files.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/raster.h"

namespace assetgen {

namespace {

// The landscape width of every figure, its height in the picture's portrait storage. All figures
// share it, so every shelf of the layout runs through the whole catalogue and no shelf leaves a strip
// without pieces under shorter figures. Four shelves of 78 end 8 rows short of a 320-row picture, close
// enough for the last shelf to be stretched to the edge.
constexpr int kFigureWidth = 78;

// Which part a silhouette pixel belongs to (landscape coordinates).
using PartOf = std::function<int(float, float)>;

// One drawing in its own landscape units. partOf is asked only about points inside the silhouette
// and must return 0..partCount-1, because makeFigures uses its value as an index into parts.
struct FigureDesign {
    const char* name;
    int width, height;  // landscape
    Inside silhouette;
    int partCount;
    PartOf partOf;
};

// Turns the point into the ellipse's own axes and divides by the radii, so the test becomes the
// unit circle; positive degrees turn the long axis from +x toward +y, which is clockwise on a
// y-down screen.
Inside rotatedEllipse(float cx, float cy, float rx, float ry, float degrees) {
    const float a = degrees * float(M_PI) / 180.0f, c = std::cos(a), s = std::sin(a);
    return [=](float x, float y) {
        const float u = ((x - cx) * c + (y - cy) * s) / rx, v = (-(x - cx) * s + (y - cy) * c) / ry;
        return u * u + v * v <= 1.0f;
    };
}

// A cut that wavers a little so that parts lock together like puzzle pieces.
float wave(float t, float amplitude, float period) { return amplitude * std::sin(t * 2.0f * float(M_PI) / period); }

// Cuts test the same drawing units as the silhouette. Example: the dolphin's first cut, 26 +
// wave(y, 2, 16), lies at x = 28 where y = 4 and at x = 24 where y = 12, so the tail and the body
// interlock.
std::vector<FigureDesign> designs() {
    std::vector<FigureDesign> d;
    d.push_back({"dolphin", 84, 58,
                 unite({rotatedEllipse(42, 33, 30, 11, -12), rotatedEllipse(72, 25, 9, 3.6f, -12), circle(63, 26, 9),
                        polygon({31, 25, 47, 22, 40, 9, 34, 7}), rotatedEllipse(51, 43, 7.5f, 3.2f, 60),
                        capsule(14, 40, 30, 37, 5), rotatedEllipse(10, 32, 9.5f, 4, 55),
                        rotatedEllipse(10, 48, 9.5f, 4, -55)}),
                 3, [](float x, float y) { return x < 26 + wave(y, 2, 16) ? 0 : (x < 50 + wave(y, 2, 14) ? 1 : 2); }});
    d.push_back({"car", 84, 50,
                 unite({roundRect(4, 21, 80, 38, 6), polygon({20, 22, 28, 8, 54, 8, 65, 22}), circle(21, 38, 8.5f),
                        circle(63, 38, 8.5f)}),
                 3, [](float x, float y) { return x < 33 + wave(y, 2, 18) ? 0 : (x < 52 + wave(y, 2, 18) ? 1 : 2); }});
    // The cat is cut at a corner rather than along a wave: part 0 needs y < 34 and x < 50, so the
    // tail rising on the right stays with the body.
    d.push_back({"cat", 84, 72,
                 unite({ellipse(40, 50, 21, 18), circle(30, 25, 13), polygon({19, 19, 18, 4, 28, 13}),
                        polygon({33, 13, 41, 4, 41, 19}), roundRect(22, 56, 36, 68, 4), roundRect(38, 56, 52, 68, 4),
                        capsule(56, 62, 70, 60, 4), capsule(70, 60, 77, 46, 4), capsule(77, 46, 75, 36, 4)}),
                 2, [](float x, float y) { return y < 34 && x < 50 ? 0 : 1; }});
    d.push_back({"woman", 58, 110,
                 unite({circle(29, 16, 9), circle(29, 6, 5), roundRect(26, 22, 32, 30, 2), roundRect(17, 27, 41, 42, 6),
                        capsule(19, 31, 14.5f, 57, 3.5f), capsule(39, 31, 43.5f, 57, 3.5f),
                        polygon({17, 40, 41, 40, 51, 96, 7, 96}), capsule(24, 96, 23, 104, 3), capsule(34, 96, 35, 104, 3)}),
                 2, [](float x, float y) { return y < 56 + wave(x, 2, 20) ? 0 : 1; }});
    d.push_back({"leaf", 66, 72,
                 unite({[](float x, float y) {
                            // The blade along the axis from (13, 63) to (59, 8).
                            const float ax = 46, ay = -55, len = std::sqrt(ax * ax + ay * ay);
                            // t is the point's projection on the axis as a share of its length, 0
                            // at (13, 63) and 1 at (59, 8), and v is its signed distance from the
                            // axis. The half-width is 0 at t = 0.06 and at t = 1 and peaks at 21
                            // near t = 0.53.
                            const float t = ((x - 13) * ax + (y - 63) * ay) / (len * len);
                            const float v = (-(x - 13) * ay + (y - 63) * ax) / len;
                            if (t < 0.06f || t > 1.0f) return false;
                            const float half = 21.0f * std::pow(std::sin(float(M_PI) * (t - 0.06f) / 0.94f), 0.85f);
                            return std::fabs(v) <= half;
                        },
                        capsule(6, 69, 16, 59, 2.4f)}),
                 4, [](float x, float y) {
                     const float ax = 46, ay = -55, len = std::sqrt(ax * ax + ay * ay);
                     const float t = ((x - 13) * ax + (y - 63) * ay) / (len * len);
                     const float v = (-(x - 13) * ay + (y - 63) * ax) / len;
                     if (t < 0.1f) return 0;  // the stem
                     // Beyond the stem, the blade is cut across at t = 0.52 and along its axis by
                     // the sign of v, which gives parts 0 to 3; part 0 also keeps the stem.
                     return (t < 0.52f ? 0 : 2) + (v < 0 ? 0 : 1);
                 }});
    d.push_back({"pear", 66, 80,
                 unite({circle(33, 55, 21), circle(33, 31, 13), polygon({20, 31, 46, 31, 53, 52, 13, 52}),
                        capsule(33, 19, 36, 6, 2), rotatedEllipse(42, 10, 8.5f, 3.5f, -25), polygon({34, 7, 41, 7, 35, 15})}),
                 2, [](float x, float y) { return y < 40 + wave(x, 2, 16) ? 0 : 1; }});
    d.push_back({"moon", 72, 76, subtract(circle(34, 38, 33), circle(49, 30, 27)), 2,
                 [](float x, float y) { return y < 40 + wave(x, 2, 14) ? 0 : 1; }});
    d.push_back({"hat", 72, 60,
                 unite({roundRect(4, 44, 68, 53, 4.5f), polygon({17, 10, 55, 10, 52, 46, 20, 46}), ellipse(36, 10, 19, 4)}),
                 2, [](float x, float y) { return y < 41 + wave(x, 1.5f, 12) ? 0 : 1; }});
    d.push_back({"pawn", 60, 96,
                 unite({circle(30, 18, 12), roundRect(24, 26, 36, 34, 2), roundRect(16, 31, 44, 38, 3), polygon({23, 36, 37, 36, 46, 77, 14, 77}),
                        roundRect(7, 75, 53, 91, 5)}),
                 2, [](float, float y) { return y < 38 ? 0 : 1; }});
    d.push_back({"jar", 60, 80,
                 unite({circle(30, 7, 4), roundRect(15, 8, 45, 16, 3), roundRect(20, 15, 40, 24, 2),
                        intersect(ellipse(30, 48, 25, 27), [](float, float y) { return y < 72; }),
                        roundRect(15, 68, 45, 77, 3)}),
                 2, [](float, float y) { return y < 24 ? 0 : 1; }});
    // The widest drawing: scale 0.78 brings it to 78 columns and round(56.16) = 56 rows.
    d.push_back({"plane", 100, 72,
                 unite({capsule(12, 36, 88, 36, 6.5f), rotatedEllipse(88, 36, 9, 6, 0),
                        polygon({40, 32, 62, 32, 46, 4, 38, 4}), polygon({40, 40, 62, 40, 46, 68, 38, 68}),
                        polygon({8, 34, 20, 34, 12, 20, 6, 20}), polygon({8, 38, 20, 38, 12, 52, 6, 52})}),
                 3, [](float x, float y) { return x < 30 + wave(y, 2, 10) ? 0 : (x < 66 + wave(y, 2, 10) ? 1 : 2); }});
    d.push_back({"bottle", 48, 104,
                 unite({roundRect(8, 46, 40, 100, 6), ellipse(24, 48, 16, 13), roundRect(18, 12, 30, 40, 3),
                        roundRect(16, 5, 32, 14, 2)}),
                 2, [](float, float y) { return y < 40 ? 0 : 1; }});
    return d;
}

// Number of 4-connected regions of the non-zero bytes.
int regions(const std::vector<uint8_t>& m, int w, int h) {
    // Flood-fills from each unseen non-zero byte using an explicit stack. A pixel is marked when
    // it is pushed, so it enters the stack only once. An empty mask counts 0 regions, which
    // figureIsSound rejects just like a split part.
    std::vector<uint8_t> seen(m.size(), 0);
    int count = 0;
    for (size_t start = 0; start < m.size(); ++start) {
        if (!m[start] || seen[start]) continue;
        ++count;
        std::vector<size_t> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                const size_t j = static_cast<size_t>(ny[k]) * w + nx[k];
                if (m[j] && !seen[j]) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
    }
    return count;
}

// The figure as text, one character per pixel: '.' frame, '0'..'3' parts.
void printFigure(const std::vector<uint8_t>& outline, const std::vector<std::vector<uint8_t>>& parts, int w, int h) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // '?' marks a pixel that is neither frame nor part; where parts overlap, the last
            // part's number wins.
            char c = outline[i] ? '.' : '?';
            for (size_t p = 0; p < parts.size(); ++p)
                if (parts[p][i]) c = static_cast<char>('0' + p);
            std::fputc(c, stderr);
        }
        std::fputc('\n', stderr);
    }
}

// The silhouette keeps off the rectangle's edges: the frame piece goes all round, and it alone grows
// when the game stretches a figure to the picture's edge (the last row and column repeat). Each piece
// must come out in one piece, or the player gets crumbs. Says what is wrong on stderr.
bool figureIsSound(const FigureDesign& d, const std::vector<uint8_t>& outline,
                   const std::vector<std::vector<uint8_t>>& parts, int lw, int lh) {
    for (int x = 0; x < lw; ++x)
        for (int y = 0; y < lh; ++y)
            if ((x == 0 || y == 0 || x == lw - 1 || y == lh - 1) && !outline[static_cast<size_t>(y) * lw + x]) {
                std::fprintf(stderr, "assetgen: the %s touches the edge of its rectangle\n", d.name);
                printFigure(outline, parts, lw, lh);
                return false;
            }
    if (regions(outline, lw, lh) != 1) {
        std::fprintf(stderr, "assetgen: the frame of the %s falls apart\n", d.name);
        printFigure(outline, parts, lw, lh);
        return false;
    }
    for (int p = 0; p < d.partCount; ++p)
        if (regions(parts[p], lw, lh) != 1) {
            std::fprintf(stderr, "assetgen: part %d of the %s has %d regions\n", p, d.name, regions(parts[p], lw, lh));
            printFigure(outline, parts, lw, lh);
            return false;
        }
    return true;
}

}  // namespace

// Built once, in designs() order. makeFigures checks this pairing only through each figure's part
// count.
const std::vector<FigureFiles>& figureFiles() {
    static const std::vector<FigureFiles> files = {
        {"mask_dolphin.bmpa", {"d0.bmpa", "d1.bmpa", "d2.bmpa"}},
        {"mask_car.bmpa", {"car0.bmpa", "car1.bmpa", "car2.bmpa"}},
        {"mask_cat.bmpa", {"cat0.bmpa", "cat1.bmpa"}},
        {"mask_woman.bmpa", {"w0.bmpa", "w1.bmpa"}},
        {"mask_leaf.bmpa", {"leaf0.bmpa", "leaf1.bmpa", "leaf2.bmpa", "leaf3.bmpa"}},
        {"mask_pear.bmpa", {"pear0.bmpa", "pear1.bmpa"}},
        {"mask_moon.bmpa", {"moon0.bmpa", "moon1.bmpa"}},
        {"mask_hat.bmpa", {"hat0.bmpa", "hat1.bmpa"}},
        {"mask_pawn.bmpa", {"pawn0.bmpa", "pawn1.bmpa"}},
        {"mask_jar.bmpa", {"jar0.bmpa", "jar1.bmpa"}},
        {"mask_plane.bmpa", {"p0.bmpa", "p1.bmpa", "p2.bmpa"}},
        {"mask_bottle.bmpa", {"b0.bmpa", "b1.bmpa"}},
    };
    return files;
}

namespace {

// The game's generator, so that a seed lays out what the game would.
struct LayoutRandom {
    uint32_t state;
    // Linear congruential step modulo 2^32, returning bits 16 to 30 (0..32767) reduced mod n.
    // Every call advances the state, so the number and order of calls decide every later value.
    int next(int n) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) % n;
    }
};

// The figure order with its three draws.
std::array<int, 12> figureOrder(LayoutRandom& random) {
    // The draws come in a fixed order. The third one writes 8, 9, 6, 7 straight into positions 6
    // to 9, so when it is non-zero the first draw's swap is overwritten. Positions 4, 5, 10 and 11
    // never move.
    std::array<int, 12> order;
    for (int i = 0; i < 12; ++i) order[i] = i;
    if (random.next(2) != 0) std::swap(order[8], order[9]);
    switch (random.next(4)) {
        case 0: order[0] = 1, order[1] = 0; break;
        case 1: order[1] = 2, order[2] = 1; break;
        case 2: order[0] = 2, order[2] = 0; break;
        default: order[1] = 3, order[3] = 1; break;
    }
    if (random.next(2) != 0) order[6] = 8, order[7] = 9, order[8] = 6, order[9] = 7;
    return order;
}

}  // namespace

// Fills shelves from the top. Each shelf places figures left to right until x reaches W - 1, and
// the next shelf starts at the lowest column reached. In frame terms every stored outline is 78
// high, so on 240 x 320 the shelves start at 0, 78, 156 and 234.
FancyLayout layOutFigures(const std::vector<ShapeBytes>& outlines, const std::vector<int>& partCounts, int W,
                          int H, uint32_t seed) {
    LayoutRandom random{seed};
    auto fw = [&](int f) { return outlines[f].width; };
    auto fh = [&](int f) { return outlines[f].height; };
    FancyLayout out;
    std::vector<int> sky(W, 0);
    const std::array<int, 12> order = figureOrder(random);
    int e = 0, Y = 0;
    for (;;) {
        while (fh(order[e]) >= H) e = (e + 1) % 12;
        int x = 0, f = order[e];
        // The draw comes before the figure test, so every shelf uses up one value, including the
        // pass that then breaks. On a non-zero draw the leaf, figure 4, gives way to the next
        // entry.
        if (random.next(2) != 0 && f == 4) {
            ++e;
            f = order[e];
        }
        if (Y >= H - 1) break;
        while (x < W - 1) {
            // A figure that would cross an edge is swapped for the first following entry, in
            // cyclic order, that fits. If none fits, f stays as it is and is clipped below.
            if (Y + fh(f) >= H || x + fw(f) >= W) {
                for (int k = 1; k < 12; ++k) {
                    const int i = (e + k) % 12;
                    const int g = order[i];
                    if (Y + fh(g) < H && x + fw(g) < W && (x == 0 || fh(g) == fh(e))) {
                        f = g;
                        break;
                    }
                }
            }
            int w = fw(f), h = fh(f);
            if (x + w >= W) w = W - x - 1;
            if (Y + h >= H) h = H - Y - 1;
            const bool whole = w >= fw(f) && h >= fh(f);
            int stretchW = 0, stretchH = 0;
            // A whole figure counts as its frame piece plus its parts. Near an edge only the frame
            // is stretched, through stretchW and stretchH. Example: the shelf at Y = 234 has 234 +
            // 78 = 312 > 310, so stretchH = 320 - 234 - 1 = 85.
            if (whole) {
                out.pieceCount += 1 + partCounts[f];
                if (Y + h > H - 10) stretchH = H - Y - 1;
                if (x + w > W - 10) stretchW = W - x - 1;
            } else {
                // A clipped figure counts as one piece, and near an edge its own w or h is widened
                // instead.
                if (Y + h > H - 10) h = H - Y - 1;
                if (x + w > W - 10) w = W - x - 1;
                out.pieceCount += 1;
            }
            out.placed.push_back({f, x, Y, w, h, whole, stretchW, stretchH});
            // With the example's stretch these columns reach 319, which ends the loop once Y is
            // levelled to H - 1.
            for (int k = 0; k < w; ++k) sky[x + k] += stretchH ? stretchH : h;
            x += stretchW ? stretchW : w;
            const int next = (e + 1) % 12;
            // Advances only to a figure of the same height, and otherwise repeats f. With
            // makeFigures' outlines, which all share one height, it always advances.
            if (fh(order[next]) == fh(f)) {
                e = next;
                f = order[next];
            }
        }
        for (int v : sky) Y = std::max(Y, v);
        for (int& v : sky) v = Y;
        e = (e + 1) % 12;
    }
    return out;
}

bool makeFigures(const std::string& folder) {
    const std::vector<FigureDesign> all = designs();
    std::vector<ShapeBytes> outlines;
    std::vector<int> partCounts;
    for (size_t f = 0; f < all.size(); ++f) {
        const FigureDesign& d = all[f];
        const FigureFiles& files = figureFiles()[f];
        // A mismatch stops the run before this figure's files are written.
        if (static_cast<int>(files.parts.size()) != d.partCount) return false;
        // Every figure is kFigureWidth wide on the landscape screen: a drawing that is wider is
        // reduced, a narrower one is centred.
        const float scale = std::min(1.0f, float(kFigureWidth) / d.width);
        // Dolphin (84 x 58): scale 78/84, lh = round(53.86) = 54, shift 0. Woman (58 x 110): scale
        // 1, lh = 110, shift 10, which leaves ten frame columns on each side.
        const int lw = kFigureWidth, lh = static_cast<int>(std::lround(d.height * scale));
        const float shift = (lw - d.width * scale) / 2;
        std::vector<uint8_t> outline(static_cast<size_t>(lw) * lh, 0);
        std::vector<std::vector<uint8_t>> parts(d.partCount, outline);
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x) {
                const size_t i = static_cast<size_t>(y) * lw + x;
                // Maps the pixel centre back into drawing units, undoing both shift and scale.
                const float px = (x + 0.5f - shift) / scale, py = (y + 0.5f) / scale;
                if (!d.silhouette(px, py)) {
                    outline[i] = 255;
                    continue;
                }
                parts[d.partOf(px, py)][i] = 255;
            }
        if (!figureIsSound(d, outline, parts, lw, lh)) return false;
        // Frame storage: frame width = landscape height.
        if (!saveAsset(folder, files.outline, encodeFormatC(lh, lw, maskToFrame(outline, lw, lh)))) return false;
        for (int p = 0; p < d.partCount; ++p)
            if (!saveAsset(folder, files.parts[p], encodeFormatC(lh, lw, maskToFrame(parts[p], lw, lh)))) return false;
        outlines.push_back({lh, lw, maskToFrame(outline, lw, lh)});
        partCounts.push_back(d.partCount);
    }
    // How many pieces a full-screen picture gives, over many shuffles of the figure order.
    int fewest = 1 << 30, most = 0;
    // Only reported; the range never fails the run.
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        const int n = layOutFigures(outlines, partCounts, 240, 320, seed).pieceCount;
        fewest = std::min(fewest, n);
        most = std::max(most, n);
    }
    std::printf("assetgen: a 240 x 320 picture gives %d to %d fancy pieces\n", fewest, most);
    return true;
}

}  // namespace assetgen
