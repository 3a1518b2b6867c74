// The fancy style's figure catalogue: twelve figures, each a rectangle holding a silhouette split into
// parts. Files: the outline mask (the rectangle minus the silhouette) and one mask per part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct FigureFiles {
    std::string outline;             // "mask_dolphin.bmpa"
    std::vector<std::string> parts;  // "d0.bmpa", ...
};

// The catalogue's file names in the game's order.
const std::vector<FigureFiles>& figureFiles();

// A format C mask as stored: frame width and height, rows in order.
struct ShapeBytes {
    int width = 0, height = 0;
    std::vector<uint8_t> mask;
};

// The fancy layout of a picture of W x H (frame terms) with the catalogue's outlines, following the
// game's shelf rule, with `randomValues` in place of the game's generator. Gives the rectangles of the
// figures (figure number, x, y, w, h, whole) and the number of pieces.
struct LaidFigure {
    int figure, x, y, w, h;
    bool whole;
    int stretchW, stretchH;  // 0, or the size the figure piece is stretched to at the picture's edge
};
struct FancyLayout {
    std::vector<LaidFigure> placed;
    int pieceCount = 0;
};
FancyLayout layOutFigures(const std::vector<ShapeBytes>& outlines, const std::vector<int>& partCounts, int W,
                          int H, uint32_t seed);

}  // namespace assetgen
