#include "game/drawn_frame.h"

#include <algorithm>

#include "game/puzzle_board.h"
#include "gfx/changed_area.h"
#include "gfx/display.h"
#include "gfx/image.h"

namespace {

bool sameRect(const os::FrameRect& a, const os::FrameRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool sameLook(const DrawnFrame::PieceLook& a, const DrawnFrame::PieceLook& b) {
    return sameRect(a.box, b.box) && a.pixels == b.pixels && a.mask == b.mask && a.rotation == b.rotation;
}

constexpr uint16_t kNotDrawn = 0xFFFF;

}  // namespace

bool SceneLayers::operator==(const SceneLayers& o) const {
    return colour == o.colour && hint == o.hint && sameRect(hintBox, o.hintBox) && dimmed == o.dimmed &&
           tab == o.tab && sameRect(tabBox, o.tabBox);
}

uint32_t DrawnFrame::lookAt(const PuzzleBoard& board, PieceLook* current, uint16_t* currentOrder) const {
    for (uint32_t i = 0; i < board.pieceCount; ++i) current[i] = PieceLook{};
    if (board.drawOrder == nullptr) return 0;
    uint32_t count = 0;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece* leader = board.drawOrder[i];
        if (!leader->isLeader) continue;
        for (const Piece* p = leader; p != nullptr && count < board.pieceCount; p = p->next) {
            if (p->pixels == nullptr || p->mask == nullptr || p->index >= board.pieceCount) continue;
            // Pieces are drawn from their truncated corner, as Piece::draw places them.
            const int32_t left = static_cast<int32_t>(p->x), top = static_cast<int32_t>(p->y);
            current[p->index] = PieceLook{os::FrameRect{left, top, left + p->width, top + p->height}, p->pixels.get(),
                                          p->mask.get(), p->rotation};
            currentOrder[count++] = static_cast<uint16_t>(p->index);
        }
    }
    return count;
}

// Pixels under two pieces depend on which is drawn last, so a piece that changed its place among the
// others is drawn again. The pieces that keep their order are the longest run of the new order whose
// old places rise; every pair that swapped has at least one piece outside it, whose box covers the pair's
// common pixels.
void DrawnFrame::addReordered(const uint16_t* currentOrder, uint32_t count, const bool* moved, const Display& display,
                              const PieceLook* current, ChangedArea& changed) const {
    uint16_t before[kMaxPieces];
    std::fill(before, before + pieceCount, kNotDrawn);
    for (uint32_t k = 0; k < drawnCount; ++k) before[order[k]] = static_cast<uint16_t>(k);
    // Patience sorting over the old places of the pieces that neither moved nor came.
    uint16_t places[kMaxPieces], tails[kMaxPieces], parent[kMaxPieces];
    uint32_t candidates[kMaxPieces];
    uint32_t n = 0, length = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint16_t piece = currentOrder[k];
        if (moved[piece] || before[piece] == kNotDrawn) continue;
        places[n] = before[piece];
        candidates[n] = piece;
        const uint16_t* at = std::lower_bound(tails, tails + length, n, [&](uint16_t t, uint32_t m) { return places[t] < places[m]; });
        const uint32_t slot = static_cast<uint32_t>(at - tails);
        parent[n] = slot > 0 ? tails[slot - 1] : kNotDrawn;
        tails[slot] = static_cast<uint16_t>(n);
        if (slot == length) ++length;
        ++n;
    }
    bool kept[kMaxPieces] = {};
    for (uint16_t m = length > 0 ? tails[length - 1] : kNotDrawn; m != kNotDrawn; m = parent[m]) kept[m] = true;
    for (uint32_t m = 0; m < n; ++m)
        if (!kept[m]) changed.add(current[candidates[m]].box, display.width, display.height);
}

bool DrawnFrame::takeChanges(const Display& display, const PuzzleBoard& board, const SceneLayers& now,
                             ChangedArea& changed) {
    PieceLook current[kMaxPieces];
    uint16_t currentOrder[kMaxPieces];
    const bool tracked = board.pieceCount <= kMaxPieces;
    const uint32_t count = tracked ? lookAt(board, current, currentOrder) : 0;
    // Only the very next frame after the one drawn builds on it: any frame between was another screen's.
    const bool usable = valid && tracked && display.framesEnded == frame + 1 && display.backBuffer.get() == backBuffer &&
                        builds == board.builds && pieceCount == board.pieceCount && layers == now;
    bool partly = usable;
    if (usable) {
        changed.clear();
        bool moved[kMaxPieces] = {};
        for (uint32_t i = 0; i < pieceCount; ++i) {
            if (sameLook(looks[i], current[i])) continue;
            moved[i] = true;
            changed.add(looks[i].box, display.width, display.height);
            changed.add(current[i].box, display.width, display.height);
        }
        const bool sameOrder = count == drawnCount && std::equal(currentOrder, currentOrder + count, order);
        if (!sameOrder) addReordered(currentOrder, count, moved, display, current, changed);
        partly = changed.area() * 2 <= static_cast<uint64_t>(display.width) * display.height;
    }
    valid = tracked;
    if (tracked) {
        std::copy(current, current + board.pieceCount, looks);
        std::copy(currentOrder, currentOrder + count, order);
    }
    drawnCount = count;
    pieceCount = board.pieceCount;
    layers = now;
    builds = board.builds;
    backBuffer = display.backBuffer.get();
    frame = display.framesEnded;
    return partly;
}
