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

// Calls take(piece, look) for every piece drawn, in the order drawn; the count of pieces drawn.
template <class Take>
uint32_t forEachDrawn(const PuzzleBoard& board, Take take) {
    if (board.drawOrder == nullptr) return 0;
    uint32_t count = 0;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        const Piece* leader = board.drawOrder[i];
        if (!leader->isLeader) continue;
        for (const Piece* p = leader; p != nullptr && count < board.pieceCount; p = p->next) {
            if (p->pixels == nullptr || p->mask == nullptr || p->index >= board.pieceCount) continue;
            // Pieces are drawn from their truncated corner, as Piece::draw places them.
            const int32_t left = static_cast<int32_t>(p->x), top = static_cast<int32_t>(p->y);
            take(p->index, DrawnFrame::PieceLook{os::FrameRect{left, top, left + p->width, top + p->height},
                                                 p->pixels.get(), p->mask.get(), p->rotation});
            ++count;
        }
    }
    return count;
}

}  // namespace

bool SceneLayers::operator==(const SceneLayers& o) const {
    return colour == o.colour && hint == o.hint && sameRect(hintBox, o.hintBox) && preview == o.preview &&
           sameRect(previewBox, o.previewBox) && dimmed == o.dimmed && tab == o.tab && sameRect(tabBox, o.tabBox);
}

// Pixels under two pieces depend on which is drawn last, so a piece that changed its place among the
// others is drawn again. Pieces the two orders share at their bottom or top kept their place towards
// every other piece. Of the rest, the pieces that keep their order are the longest run of the new order
// whose old places rise; every pair that swapped has at least one piece outside it, whose box covers
// the pair's common pixels.
void DrawnFrame::addReordered(const uint16_t* currentOrder, uint32_t count, const bool* moved, const Display& display,
                              ChangedArea& changed) const {
    uint32_t first = 0, last = count, lastBefore = drawnCount;
    while (first < last && first < lastBefore && currentOrder[first] == order[first]) ++first;
    while (last > first && lastBefore > first && currentOrder[last - 1] == order[lastBefore - 1]) {
        --last;
        --lastBefore;
    }
    uint16_t before[kMaxPieces];
    std::fill(before, before + pieceCount, kNotDrawn);
    for (uint32_t k = first; k < lastBefore; ++k) before[order[k]] = static_cast<uint16_t>(k);
    // Patience sorting over the old places of the pieces that neither moved nor came.
    uint16_t places[kMaxPieces], tails[kMaxPieces], parent[kMaxPieces], candidates[kMaxPieces];
    uint32_t n = 0, length = 0;
    for (uint32_t k = first; k < last; ++k) {
        const uint16_t piece = currentOrder[k];
        if (moved[piece] || before[piece] == kNotDrawn) continue;
        const uint16_t place = before[piece];
        // Most pieces keep their order and extend the longest run at once; only the rest are searched.
        uint32_t low = 0, high = length;
        if (length > 0 && places[tails[length - 1]] < place) low = high;
        while (low < high) {
            const uint32_t middle = (low + high) / 2;
            if (places[tails[middle]] < place) low = middle + 1;
            else high = middle;
        }
        places[n] = place;
        candidates[n] = piece;
        parent[n] = low > 0 ? tails[low - 1] : kNotDrawn;
        tails[low] = static_cast<uint16_t>(n);
        if (low == length) ++length;
        ++n;
    }
    bool kept[kMaxPieces] = {};
    for (uint16_t m = length > 0 ? tails[length - 1] : kNotDrawn; m != kNotDrawn; m = parent[m]) kept[m] = true;
    for (uint32_t m = 0; m < n; ++m)
        if (!kept[m]) changed.add(looks[candidates[m]].box, display.width, display.height);
}

bool DrawnFrame::takeChanges(const Display& display, const PuzzleBoard& board, const SceneLayers& now,
                             ChangedArea& changed) {
    const bool tracked = board.pieceCount <= kMaxPieces;
    // Only the very next frame after the one drawn builds on it: any frame between was another screen's.
    const bool usable = valid && tracked && display.framesEnded == frame + 1 && display.backBuffer.get() == backBuffer &&
                        builds == board.builds && pieceCount == board.pieceCount && layers == now;
    valid = tracked;
    layers = now;
    builds = board.builds;
    backBuffer = display.backBuffer.get();
    frame = display.framesEnded;
    if (!usable) {
        pieceCount = board.pieceCount;
        drawnCount = 0;
        if (!tracked) return false;
        std::fill(looks, looks + pieceCount, PieceLook{});
        forEachDrawn(board, [&](uint32_t i, const PieceLook& look) {
            order[drawnCount++] = static_cast<uint16_t>(i);
            looks[i] = look;
        });
        return false;
    }
    changed.clear();
    bool moved[kMaxPieces] = {};
    bool seen[kMaxPieces] = {};
    uint16_t currentOrder[kMaxPieces] = {};
    uint32_t count = 0;
    const auto replace = [&](uint32_t i, const PieceLook& look) {
        if (sameLook(looks[i], look)) return;
        moved[i] = true;
        changed.add(looks[i].box, display.width, display.height);
        changed.add(look.box, display.width, display.height);
        looks[i] = look;
    };
    forEachDrawn(board, [&](uint32_t i, const PieceLook& look) {
        currentOrder[count++] = static_cast<uint16_t>(i);
        seen[i] = true;
        replace(i, look);
    });
    for (uint32_t i = 0; i < pieceCount; ++i)
        if (!seen[i]) replace(i, PieceLook{});
    if (count != drawnCount || !std::equal(currentOrder, currentOrder + count, order))
        addReordered(currentOrder, count, moved, display, changed);
    std::copy(currentOrder, currentOrder + count, order);
    drawnCount = count;
    return changed.area() * 2 <= static_cast<uint64_t>(display.width) * display.height;
}
