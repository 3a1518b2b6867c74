// Play: grabbing the top-most group under the stylus, dragging it with a small dead zone, dropping it
// with a snap and a join, and turning it while it is held.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/play.h"
#include "game/puzzle_board.h"
#include "platform/screen_geometry.h"
#include "platform/sound_effect.h"

bool hitTest(const Piece& leader, int32_t x, int32_t y) {
    if (!leader.isLeader) return false;
    for (const Piece* p = &leader; p != nullptr; p = p->next) {
        const float cx = static_cast<float>(x) - p->x;
        const float cy = static_cast<float>(y) - p->y;
        if (!(cx >= 0.0f && cx < static_cast<float>(p->width) && cy >= 0.0f && cy < static_cast<float>(p->height)))
            continue;
        // Transparent parts of the box do not hit, so a tap there reaches the group below.
        if (p->mask != nullptr && p->mask[static_cast<int32_t>(cy) * p->width + static_cast<int32_t>(cx)] != 0)
            return true;
    }
    return false;
}

bool snapTo(Piece& leader, const Piece& other, uint32_t k) {
    if (!leader.isLeader) return false;
    if (leader.rotation == 0 && other.rotation == 0) {
        // Unturned groups fit exactly when they have moved by the same amount since they were built.
        const int32_t d = other.shiftX - leader.shiftX;
        const int32_t e = other.shiftY - leader.shiftY;
        if (std::abs(d) >= 4 || std::abs(e) >= 4) return false;
        leader.moveBy(d, e);
        return true;
    }
    if (leader.rotation == 0 || leader.rotation != other.rotation || k >= leader.neighbourCount) return false;
    const NeighbourOffset expected = leader.neighbourOffsets[k];
    const float ax = leader.centreX - other.centreX;
    const float ay = leader.centreY - other.centreY;
    if (std::fabs(static_cast<double>(expected.x) - ax) >= 4.0 ||
        std::fabs(static_cast<double>(expected.y) - ay) >= 4.0)
        return false;
    leader.moveByFloat(expected.x - ax, expected.y - ay);
    return true;
}

bool PuzzleBoard::grabAt(int32_t x, int32_t y) {
    if (drawOrder == nullptr) return false;
    for (uint32_t i = pieceCount; i-- > 0;) {
        Piece* g = drawOrder[i];
        if (!g->isLeader || !hitTest(*g, x, y)) continue;
        g->isGrabbed = true;
        grabbedX = g->x;
        grabbedY = g->y;
        for (uint32_t j = i + 1; j < pieceCount; ++j) drawOrder[j - 1] = drawOrder[j];
        drawOrder[pieceCount - 1] = g;
        dragX = static_cast<int16_t>(x);
        dragY = static_cast<int16_t>(y);
        return true;
    }
    return false;
}

bool PuzzleBoard::dragTo(int32_t x, int32_t y) {
    if (drawOrder == nullptr) return false;
    for (uint32_t i = pieceCount; i-- > 0;) {
        Piece* g = drawOrder[i];
        if (!g->isLeader || !g->isGrabbed) continue;
        // The dead zone is measured from the last applied point, so jitter is ignored and no move is lost.
        if (std::abs(x - dragX) <= 2 && std::abs(y - dragY) <= 2) continue;
        g->moveBy(x - dragX, y - dragY);
        dragX = static_cast<int16_t>(x);
        dragY = static_cast<int16_t>(y);
        return true;
    }
    return false;
}

Piece* PuzzleBoard::grabbedLeader(uint32_t& place) const {
    if (drawOrder == nullptr) return nullptr;
    for (uint32_t i = pieceCount; i-- > 0;) {
        if (drawOrder[i]->isLeader && drawOrder[i]->isGrabbed) {
            place = i;
            return drawOrder[i];
        }
    }
    return nullptr;
}

Piece* PuzzleBoard::grabbedGroup() const {
    uint32_t place = 0;
    return grabbedLeader(place);
}

DropResult PuzzleBoard::drop() {
    if (!active) return {};
    uint32_t place = 0;
    Piece* g = grabbedLeader(place);
    if (g == nullptr) return {};
    g->isGrabbed = false;
    bool joined = false;
    // The count is read again at every step: a join changes the list.
    for (uint32_t k = 0; k < g->neighbourCount; ++k) {
        const uint32_t n = g->neighbours[k];
        if (n >= pieceCount) continue;
        Piece& p = pieces[n];
        if (!p.isLeader || n == g->index || !snapTo(*g, p, k)) continue;
        if (g->groupId != p.groupId) {
            // Every group that fits joins, so that the drop that makes the picture whole finishes it.
            joined = g->join(p, pieces.get(), pieceCount, glueSound) || joined;
            k = UINT32_MAX;  // the joined group's list has changed: look through it again from its start
        }
    }
    DropResult result;
    if (joined) {
        uint32_t chained = 0;
        for (const Piece* p = g; p != nullptr; p = p->next) ++chained;
        if (chained == pieceCount) {
            if (completeSound != nullptr) completeSound->play();
            completed = true;
            result.completed = true;
        }
    }
    moveOutFromUnderTab(*g, joined);
    result.dropped = true;
    result.moved = g->x != grabbedX || g->y != grabbedY;
    result.joined = joined;
    result.group = g;
    return result;
}

namespace {

// A visible pixel of the group lies on the screen outside the tab, where the stylus can take it.
bool grabbableBesideTab(const Piece& leader) {
    for (const Piece* p = &leader; p != nullptr; p = p->next) {
        if (p->mask == nullptr) continue;
        const int32_t left = static_cast<int32_t>(p->x), top = static_cast<int32_t>(p->y);
        for (int32_t r = std::max(0, -top); r < p->height && top + r < kFrameHeight; ++r) {
            const uint8_t* maskRow = p->mask.get() + static_cast<size_t>(r) * p->width;
            for (int32_t c = std::max(0, -left); c < p->width && left + c < kFrameWidth; ++c)
                if (maskRow[c] != 0 && (left + c >= kMenuTabWidth || top + r >= kMenuTabHeight)) return true;
        }
    }
    return false;
}

}  // namespace

void PuzzleBoard::moveOutFromUnderTab(Piece& leader, bool joined) {
    const bool atHome = leader.shiftX == 0 && leader.shiftY == 0 && leader.rotation == 0;
    if (joined || atHome || grabbableBesideTab(leader)) return;
    // Every visible pixel above and left of the tab's far edges (off the screen too, so that the move
    // brings none of them under the tab) must end at least at x 13 or, moving the other way, at y 41.
    bool underTab = false;
    int32_t dx = 0, dy = 0;
    for (const Piece* p = &leader; p != nullptr; p = p->next) {
        if (p->mask == nullptr) continue;
        const int32_t left = static_cast<int32_t>(p->x), top = static_cast<int32_t>(p->y);
        const int32_t columns = std::min<int32_t>(p->width, kMenuTabWidth - left);
        const int32_t rows = std::min<int32_t>(p->height, kMenuTabHeight - top);
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* maskRow = p->mask.get() + static_cast<size_t>(r) * p->width;
            for (int32_t c = 0; c < columns; ++c) {
                if (maskRow[c] == 0) continue;
                underTab = underTab || (left + c >= 0 && top + r >= 0);
                dx = std::max(dx, kMenuTabWidth - (left + c));
                dy = std::max(dy, kMenuTabHeight - (top + r));
            }
        }
    }
    if (!underTab) return;
    if (dx <= dy) leader.moveBy(dx, 0);
    else leader.moveBy(0, dy);
}

TurnResult PuzzleBoard::turnGrabbed() {
    uint32_t place = 0;
    Piece* g = grabbedLeader(place);
    if (g == nullptr) return TurnResult::NothingGrabbed;
    g->turnQuarter();
    // Every piece of the group records the group's turn.
    for (uint32_t j = 0; j < pieceCount; ++j)
        if (j != place && drawOrder[j]->groupId == g->groupId) drawOrder[j]->rotation = g->rotation;
    return TurnResult::Turned;
}
