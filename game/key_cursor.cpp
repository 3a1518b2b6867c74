/*
 * Moves a key-driven cursor over the frame and draws it as a hand on the landscape screen. stepFor
 * turns repeated arrow presses into growing steps within a per-frame budget, and move applies each
 * step. jumpToLoosePiece steps Tab through the loose pieces, border pieces first, and uses
 * pickPoint to put the cursor on a visible pixel of the chosen piece. draw paints the hand into
 * the back buffer at landscapeBox, with a yellow fill while holding.
 */
#include "game/key_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/piece_sorting.h"
#include "game/play.h"
#include "game/puzzle_board.h"
#include "gfx/display.h"
#include "platform/screen_geometry.h"

namespace {

// The hand as the landscape screen shows it, pointing up: '#' its outline, '.' its fill.
constexpr int32_t kHandWidth = 11;
constexpr int32_t kHandHeight = 14;
constexpr const char* kHand[kHandHeight] = {
    "  ##       ",
    " #..#      ",
    " #..#      ",
    " #..#      ",
    " #..###    ",
    " #..#..##  ",
    " #..#..#.# ",
    "##..#..#..#",
    "#.........#",
    "#.........#",
    " #........#",
    "  #......# ",
    "   #.....# ",
    "   ####### ",
};
// The fingertip: the landscape pixel of the hand that lies on the cursor's point.
constexpr int32_t kTipX = 2;
constexpr int32_t kTipY = 1;

constexpr uint16_t kOutline = 0x0000;
constexpr uint16_t kFill = 0xFFFF;
constexpr uint16_t kHoldingFill = 0xEF07;  // the menus' yellow

// The order Tab visits loose pieces in: the border's first, each part by number.
int64_t tabRank(const PuzzleBoard& board, const Piece& piece) {
    // Border pieces rank by their index and all others come after them. With 100 pieces, border
    // piece 7 ranks 7 and inner piece 3 ranks 103.
    return (isEdgePiece(board, piece) ? 0 : static_cast<int64_t>(board.pieceCount)) + piece.index;
}

}  // namespace

int32_t KeyCursor::stepFor(uint32_t key, bool repeat) {
    // Each repeat of the same key adds 1 to the step, up to kMaxCursorStep. A different key, or a
    // fresh press, starts again at 1.
    if (repeat && key == lastKey) repeats = std::min<uint32_t>(repeats + 1, kMaxCursorStep - 1);
    else repeats = 0;
    lastKey = key;
    // The step is also cut to whatever remains of kMaxCursorStep in movedThisFrame, and is 0 once
    // that total is reached.
    const int32_t step = std::min<int32_t>(1 + static_cast<int32_t>(repeats), kMaxCursorStep - movedThisFrame);
    movedThisFrame += step;
    return step;
}

bool KeyCursor::move(uint32_t arrow, int32_t step) {
    // Right on the landscape screen is up the frame, down is across it.
    int32_t nx = x, ny = y;
    switch (arrow) {
        case os::kKeyLeft: ny += step; break;
        case os::kKeyRight: ny -= step; break;
        case os::kKeyUp: nx -= step; break;
        case os::kKeyDown: nx += step; break;
        // Any other key leaves the position unchanged.
        default: return false;
    }
    nx = std::clamp(nx, 0, kFrameWidth - 1);
    ny = std::clamp(ny, 0, kFrameHeight - 1);
    // False when clamping held the cursor at an edge.
    const bool moved = nx != x || ny != y;
    x = nx;
    y = ny;
    return moved;
}

// A leader with no next piece is not joined to any other piece.
bool isLoosePiece(const Piece& piece) { return piece.isLeader && piece.next == nullptr; }

bool pickPoint(const PuzzleBoard& board, const Piece& piece, int32_t& x, int32_t& y) {
    if (board.drawOrder == nullptr || piece.mask == nullptr) return false;
    uint32_t place = 0;
    while (place < board.pieceCount && board.drawOrder[place] != &piece) ++place;
    const int32_t left = static_cast<int32_t>(std::floor(piece.x)), top = static_cast<int32_t>(std::floor(piece.y));
    // Twice the middle, so that the distances stay whole.
    const int32_t midX2 = 2 * left + piece.width, midY2 = 2 * top + piece.height;
    int64_t bestFree = INT64_MAX, bestAny = INT64_MAX;
    int32_t anyX = 0, anyY = 0;
    // Scans the piece's box clipped to the frame, with the right and bottom edges included.
    for (int32_t py = std::max(top, 0); py <= std::min(top + piece.height, kFrameHeight - 1); ++py) {
        for (int32_t px = std::max(left, 0); px <= std::min(left + piece.width, kFrameWidth - 1); ++px) {
            if (!hitTest(piece, px, py)) continue;
            // Pixel centre against the middle, both doubled. For left 10 and width 5, midX2 is 25,
            // and px 12 gives dx 0.
            const int64_t dx = 2 * px + 1 - midX2, dy = 2 * py + 1 - midY2;
            const int64_t distance = dx * dx + dy * dy;
            // bestAny keeps the nearest hit pixel even when it is covered, as a fallback.
            if (distance < bestAny) {
                bestAny = distance;
                anyX = px;
                anyY = py;
            }
            // The costly covered test runs only for a pixel nearer than the best free one so far.
            if (distance >= bestFree) continue;
            bool covered = false;
            // A pixel is covered when any piece later in the draw order, drawn above this one,
            // hits it.
            for (uint32_t above = place + 1; above < board.pieceCount && !covered; ++above)
                covered = hitTest(*board.drawOrder[above], px, py);
            if (covered) continue;
            bestFree = distance;
            x = px;
            y = py;
        }
    }
    // A visible pixel wins, then the nearest covered one. The result is false when no pixel of the
    // piece lies on the frame.
    if (bestFree != INT64_MAX) return true;
    if (bestAny == INT64_MAX) return false;
    x = anyX;
    y = anyY;
    return true;
}

bool KeyCursor::jumpToLoosePiece(const PuzzleBoard& board, bool backwards) {
    if (board.pieces == nullptr || board.drawOrder == nullptr) return false;
    // With no valid current piece, the search starts below every rank going forward and above
    // every rank going back, so the first jump lands at that end.
    const int64_t from = tabPiece >= 0 && static_cast<uint32_t>(tabPiece) < board.pieceCount
                             ? tabRank(board, board.pieces[tabPiece])
                             : (backwards ? INT64_MAX : -1);
    // The next rank past `from` that way, else the first one from the other end.
    const Piece* next = nullptr;
    const Piece* wrapped = nullptr;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece& p = board.pieces[i];
        int32_t px = 0, py = 0;
        // Only loose pieces that have a pickable point are candidates.
        if (!isLoosePiece(p) || !pickPoint(board, p, px, py)) continue;
        const int64_t rank = tabRank(board, p);
        const bool onward = backwards ? rank < from : rank > from;
        // next is the closest rank beyond from in the direction of travel. wrapped is the extreme
        // rank at the starting end, used when nothing lies beyond.
        if (onward && (next == nullptr || (backwards ? rank > tabRank(board, *next) : rank < tabRank(board, *next))))
            next = &p;
        if (wrapped == nullptr || (backwards ? rank > tabRank(board, *wrapped) : rank < tabRank(board, *wrapped)))
            wrapped = &p;
    }
    const Piece* target = next != nullptr ? next : wrapped;
    if (target == nullptr) return false;
    // Succeeds, because the target was only accepted once it had a point.
    pickPoint(board, *target, x, y);
    tabPiece = static_cast<int32_t>(target->index);
    visible = true;
    return true;
}

os::FrameRect KeyCursor::landscapeBox() const {
    // Frame x becomes the landscape row and frame y becomes a landscape column. The offsets put
    // the fingertip pixel on the point; for example, x 50 gives a top of 49.
    const int32_t X = landscapeColumnOfRow(y) - kTipX, Y = x - kTipY;
    return os::FrameRect{X, Y, X + kHandWidth, Y + kHandHeight};
}

void KeyCursor::draw(Display& display) const {
    if (display.backBuffer == nullptr) return;
    const os::FrameRect box = landscapeBox();
    const uint16_t outline = colourForFormat(kOutline, display.format);
    const uint16_t fill = colourForFormat(holding ? kHoldingFill : kFill, display.format);
    for (int32_t row = 0; row < kHandHeight; ++row) {
        const int32_t Y = box.top + row;
        // Rows and columns off the landscape screen are clipped pixel by pixel, and spaces stay
        // transparent.
        if (Y < 0 || Y >= kLandscapeHeight) continue;
        for (int32_t col = 0; col < kHandWidth; ++col) {
            const int32_t X = box.left + col;
            const char c = kHand[row][col];
            if (c == ' ' || X < 0 || X >= kLandscapeWidth) continue;
            // The landscape pixel is written where the frame stores it: the landscape row steps by
            // xStep, and the column's frame row steps by yStep.
            display.backBase[Y * display.xStep + frameRowOfPixel(X) * display.yStep] = c == '#' ? outline : fill;
        }
    }
}
