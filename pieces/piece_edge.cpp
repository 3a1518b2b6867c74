/*
 * Draws the border pixels of one piece's mask straight into the back buffer, clipped to the frame,
 * for the outlines assist. It does not follow the piece's chain.
 */
#include "pieces/piece_edge.h"

#include <algorithm>

#include "gfx/display.h"
#include "pieces/piece.h"
#include "platform/screen_geometry.h"

namespace {

constexpr uint16_t kEdgeColour = 0x0000;

bool solid(const Piece& p, int32_t c, int32_t r) {
    // Bytes outside the mask count as transparent, so solid bytes on the mask's own edge are
    // always border.
    return c >= 0 && r >= 0 && c < p.width && r < p.height && p.mask[r * p.width + c] != 0;
}

}  // namespace

void drawPieceEdge(Display& display, const Piece& piece) {
    if (piece.mask == nullptr || display.backBuffer == nullptr) return;
    const uint16_t colour = colourForFormat(kEdgeColour, display.format);
    const int32_t left = static_cast<int32_t>(piece.x), top = static_cast<int32_t>(piece.y);
    // A piece at top = -5 starts at row 5, and rows at or past the frame's height are never
    // written.
    const int32_t firstRow = std::max(0, -top), lastRow = std::min<int32_t>(piece.height, kFrameHeight - top);
    const int32_t firstColumn = std::max(0, -left), lastColumn = std::min<int32_t>(piece.width, kFrameWidth - left);
    for (int32_t r = firstRow; r < lastRow; ++r) {
        for (int32_t c = firstColumn; c < lastColumn; ++c) {
            if (!solid(piece, c, r)) continue;
            if (solid(piece, c - 1, r) && solid(piece, c + 1, r) && solid(piece, c, r - 1) && solid(piece, c, r + 1))
                continue;
            // The back buffer's layout is given by xStep and yStep, so no row pitch is assumed.
            display.backBase[(left + c) * display.xStep + (top + r) * display.yStep] = colour;
        }
    }
}
