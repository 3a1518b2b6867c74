// Drawing a group through its leader, and joining the group of a neighbouring leader into it.
#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "pieces/piece.h"
#include "pieces/piece_group.h"
#include "platform/sound_effect.h"

void Piece::draw(Display& display) {
    // A frame drawn in part passes over most pieces: those outside the drawable area are skipped early.
    const os::FrameRect area = drawableArea(display);
    for (Piece* p = this; p != nullptr; p = p->next) {
        const int32_t left = static_cast<int32_t>(p->x), top = static_cast<int32_t>(p->y);
        if (left >= area.right || top >= area.bottom || left + p->width <= area.left || top + p->height <= area.top)
            continue;
        p->drawAlone(display);
    }
}

// Through the standard table a piece is drawn from its prepared runs, which gives the same frame as
// blitAlpha; any other layout takes blitAlpha itself.
void Piece::drawAlone(Display& display) {
    if (pixels == nullptr || mask == nullptr) return;
    const int32_t left = static_cast<int32_t>(x), top = static_cast<int32_t>(y);
    if (display.blits == &kStandardBlitTable) {
        sprite.prepare(pixels.get(), mask.get(), width, height, display);
        sprite.draw(display, left, top);
    } else {
        display.blits->blitAlpha(display, left, top, width, height, width, 0, 0, pixels.get(), mask.get());
    }
}

NeighbourOffset offsetSeenFrom(const NeighbourOffset& off, uint8_t gRotation, uint8_t nRotation) {
    const int32_t t = static_cast<int32_t>(gRotation) - static_cast<int32_t>(nRotation);
    switch (t) {
        case 0:
            return NeighbourOffset{-off.x, -off.y};
        case 1:
        case -3:
            return NeighbourOffset{off.y, -off.x};
        case 2:
        case -2:
            return NeighbourOffset{off.x, off.y};
        default:
            return NeighbourOffset{-off.y, off.x};
    }
}

namespace {

// Takes the group id out of the leader's list and returns the leader's expected offset to it. After a
// removal the scan goes on with the next place, so a second entry for the id right behind the first
// stays.
NeighbourOffset takeOutNeighbour(Piece& g, uint8_t id) {
    NeighbourOffset removed{0.0f, 0.0f};
    for (uint32_t i = 0; i < g.neighbourCount; ++i) {
        if (g.neighbours[i] != id) continue;
        removed = g.neighbourOffsets[i];
        for (uint32_t j = i + 1; j < g.neighbourCount; ++j) {
            g.neighbours[j - 1] = g.neighbours[j];
            g.neighbourOffsets[j - 1] = g.neighbourOffsets[j];
        }
        --g.neighbourCount;
    }
    return removed;
}

// g takes over b's neighbours, their offsets reached through b (toB is g's offset to b); a neighbour
// g already lists gets the new offset, a new one is appended while there is room. Each of them turns
// the offset it keeps to b into its own orientation as seen from g.
void takeOverNeighbours(Piece& g, const Piece& b, NeighbourOffset toB, Piece* pieces, uint32_t pieceCount) {
    const uint8_t bId = static_cast<uint8_t>(b.groupId);
    const uint8_t gId = static_cast<uint8_t>(g.groupId);
    const uint32_t kept = g.neighbourCount;
    uint32_t write = kept;
    for (uint32_t m = 0; m < b.neighbourCount; ++m) {
        const uint8_t q = b.neighbours[m];
        if (q == gId) continue;
        const NeighbourOffset off{b.neighbourOffsets[m].x + toB.x, b.neighbourOffsets[m].y + toB.y};
        uint32_t e = 0;
        while (e < kept && g.neighbours[e] != q) ++e;
        if (e < kept) {
            g.neighbourOffsets[e] = off;
        } else if (write < g.neighbourCapacity) {
            g.neighbours[write] = q;
            g.neighbourOffsets[write] = off;
            ++write;
        }
        if (q >= pieceCount) continue;
        Piece& n = pieces[q];
        for (uint32_t l = 0; l < n.neighbourCount; ++l)
            if (n.neighbours[l] == bId) n.neighbourOffsets[l] = offsetSeenFrom(off, g.rotation, n.rotation);
    }
    g.neighbourCount = write;
}

// Every neighbour of b lists the group gId where it listed b.
void renameInNeighbours(const Piece& b, uint8_t gId, Piece* pieces, uint32_t pieceCount) {
    const uint8_t bId = static_cast<uint8_t>(b.groupId);
    for (uint32_t m = 0; m < b.neighbourCount; ++m) {
        const uint8_t q = b.neighbours[m];
        if (q >= pieceCount) continue;
        Piece& n = pieces[q];
        for (uint32_t l = 0; l < n.neighbourCount; ++l)
            if (n.neighbours[l] == bId) n.neighbours[l] = gId;
    }
}

}  // namespace

bool Piece::join(Piece& other, Piece* pieces, uint32_t pieceCount, const SoundEffect* glue) {
    Piece& b = other;
    if (!b.isLeader || &b == this) return false;
    if (glue != nullptr) glue->play();

    b.isLeader = false;
    appendToChain(&b);
    if (neighbourCapacity < neighbourCount + b.neighbourCount)
        reserveNeighbours(static_cast<uint16_t>(neighbourCount + b.neighbourCount));
    const NeighbourOffset toB = takeOutNeighbour(*this, static_cast<uint8_t>(b.groupId));
    takeOverNeighbours(*this, b, toB, pieces, pieceCount);
    renameInNeighbours(b, static_cast<uint8_t>(groupId), pieces, pieceCount);

    const uint32_t absorbed = b.groupId;
    for (uint32_t k = 0; k < pieceCount; ++k)
        if (pieces[k].groupId == absorbed) pieces[k].groupId = groupId;

    b.isLeader = false;
    b.freeNeighbourLists();
    isLeader = true;
    return true;
}
