/*
 * Moves a group along its `next` chain, links chains, and keeps the neighbour lists: grid
 * numbering, mutual adding, resizing, freeing, and adopting the lists of a piece read from a saved
 * game. The id and offset arrays are reallocated, freed and swapped together and share one count
 * and capacity, so an index valid in one is valid in the other. The moves shift every piece of the
 * chain, but only the piece they are called on gets its shift and centre changed.
 */
#include "pieces/piece.h"

#include <algorithm>
#include <memory>
#include <utility>

void Piece::moveBy(int32_t dx, int32_t dy) {
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    for (Piece* p = this; p != nullptr; p = p->next) {
        p->x = p->x + fx;
        p->y = p->y + fy;
    }
    shiftX += dx;
    shiftY += dy;
    centreX = centreX + fx;
    centreY = centreY + fy;
}

void Piece::moveByFloat(float dx, float dy) {
    for (Piece* p = this; p != nullptr; p = p->next) {
        p->x = p->x + dx;
        p->y = p->y + dy;
    }
    // Truncation is toward zero: moving by (2.7, -1.5) adds 2.7 and -1.5 to x and y but only 2 and
    // -1 to the shift, so after fractional moves the shift no longer matches the distance moved.
    shiftX += static_cast<int32_t>(dx);
    shiftY += static_cast<int32_t>(dy);
    centreX = centreX + dx;
    centreY = centreY + dy;
}

Piece* Piece::appendToChain(Piece* other) {
    Piece* last = this;
    while (last->next != nullptr) last = last->next;
    // With a null other the chain is left alone, and the call only finds its last piece.
    if (other != nullptr) last->next = other;
    return last;
}

void Piece::setGridNeighbours(uint32_t i, uint32_t columns, uint32_t rows) {
    freeNeighbourLists();
    reserveNeighbours(4);
    groupId = i;
    index = i;
    // Without columns the piece keeps an empty list, which also avoids dividing by zero below.
    if (columns == 0) return;
    // For i = 5 in a 4 x 4 grid this gives column 1 and row 1, and the list becomes 4, 6, 1, 9 in
    // that order.
    const uint32_t c = i % columns, r = i / columns;
    const bool hasLeft = c > 0, hasRight = c + 1 < columns;
    const bool hasUp = r > 0, hasDown = r + 1 < rows;
    uint32_t count = 0;
    const auto add = [&](uint32_t id) { neighbours[count++] = static_cast<uint8_t>(id); };
    const auto addAcross = [&]() {
        if (hasLeft) add(i - 1);
        if (hasRight) add(i + 1);
    };
    const auto addAlong = [&]() {
        if (hasUp) add(i - columns);
        if (hasDown) add(i + columns);
    };
    // Inner pieces list across then along; edge pieces list their two neighbours along the edge first;
    // corners list the one across, then the one along.
    if (hasLeft && hasRight && hasUp && hasDown) {
        addAcross();
        addAlong();
    } else if (hasUp && hasDown) {
        addAlong();
        addAcross();
    } else {
        addAcross();
        addAlong();
    }
    neighbourCount = count;
}

void Piece::addNeighbour(Piece& other) {
    const auto lists = [](const Piece& p, uint32_t id) {
        for (uint32_t i = 0; i < p.neighbourCount; ++i)
            if (p.neighbours[i] == static_cast<uint8_t>(id)) return true;
        return false;
    };
    const auto append = [](Piece& p, uint32_t id) {
        if (p.neighbourCapacity < p.neighbourCount + 1)
            p.reserveNeighbours(static_cast<uint16_t>(p.neighbourCount + 1));
        if (p.neighbourCapacity < p.neighbourCount + 1) return;
        p.neighbours[p.neighbourCount] = static_cast<uint8_t>(id);
        ++p.neighbourCount;
    };
    // Each side records the other's group id, not its index, and an id already listed is not added
    // again.
    if (!lists(*this, other.groupId)) append(*this, other.groupId);
    if (!lists(other, groupId)) append(other, groupId);
}

void Piece::initNeighbourLists(uint32_t i) {
    freeNeighbourLists();
    groupId = i;
    reserveNeighbours(10);
}

// A capacity below the count shrinks the lists: with six entries, reserveNeighbours(4) keeps the
// first four and sets the count to 4.
void Piece::reserveNeighbours(uint16_t capacity) {
    // Both lists start zeroed.
    auto ids = std::make_unique<uint8_t[]>(capacity);
    auto offsets = std::make_unique<NeighbourOffset[]>(capacity);
    const uint32_t kept = std::min<uint32_t>(neighbourCount, capacity);
    if (neighbours != nullptr) std::copy(neighbours.get(), neighbours.get() + kept, ids.get());
    if (neighbourOffsets != nullptr) std::copy(neighbourOffsets.get(), neighbourOffsets.get() + kept, offsets.get());
    neighbours = std::move(ids);
    neighbourOffsets = std::move(offsets);
    neighbourCapacity = capacity;
    neighbourCount = kept;
}

void Piece::freeNeighbourLists() {
    neighbours.reset();
    neighbourOffsets.reset();
    neighbourCount = 0;
    neighbourCapacity = 0;
}

void Piece::swapHome() {
    std::swap(x, homeX);
    std::swap(y, homeY);
}

void Piece::takeSavedState(Piece& saved) {
    freeNeighbourLists();
    // Own lists are freed first, so the swaps leave saved with no lists and a zero count.
    std::swap(neighbours, saved.neighbours);
    std::swap(neighbourOffsets, saved.neighbourOffsets);
    std::swap(neighbourCount, saved.neighbourCount);
    std::swap(neighbourCapacity, saved.neighbourCapacity);
    // index and isGrabbed also stay as they were.
    groupId = saved.groupId;
    isWholeFigure = saved.isWholeFigure;
    isLeader = saved.isLeader;
    shiftX = saved.shiftX;
    shiftY = saved.shiftY;
    centreX = saved.centreX;
    centreY = saved.centreY;
    baseWidth = saved.baseWidth;
    baseHeight = saved.baseHeight;
    x = saved.x;
    y = saved.y;
    rotation = saved.rotation;
}
