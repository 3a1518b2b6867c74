#include "game/piece_sorting.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/puzzle_board.h"
#include "platform/screen_geometry.h"

namespace {

// A group's box on the frame: the union of its pieces' boxes, in whole pixels.
struct GroupBox {
    Piece* leader = nullptr;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t targetX = 0, targetY = 0;
    bool placed = false;
};

GroupBox boxOf(Piece& leader) {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const Piece* p = &leader; p != nullptr; p = p->next) {
        const int32_t x = static_cast<int32_t>(p->x), y = static_cast<int32_t>(p->y);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + p->width);
        bottom = std::max(bottom, y + p->height);
    }
    GroupBox box;
    box.leader = &leader;
    box.left = left;
    box.top = top;
    box.width = right - left;
    box.height = bottom - top;
    box.targetX = left;
    box.targetY = top;
    return box;
}

bool overlapsTab(int32_t x, int32_t y) { return x < kMenuTabWidth && y < kMenuTabHeight; }

// The groups bottom first, as drawn; empty while a group is held.
std::vector<GroupBox> groupsInDrawOrder(PuzzleBoard& board) {
    std::vector<GroupBox> groups;
    if (!board.active || board.pieces == nullptr || board.drawOrder == nullptr) return groups;
    for (uint32_t i = 0; i < board.pieceCount; ++i) {
        Piece* p = board.drawOrder[i];
        if (p->isGrabbed) return {};
        if (p->isLeader) groups.push_back(boxOf(*p));
    }
    return groups;
}

// Moves every group to its target, and redraws them in the given order; false when nothing moved.
bool moveAndRestack(PuzzleBoard& board, const std::vector<GroupBox*>& order) {
    bool moved = false;
    uint32_t place = 0;
    for (GroupBox* g : order) {
        const int32_t dx = g->targetX - g->left, dy = g->targetY - g->top;
        if (dx != 0 || dy != 0) {
            g->leader->moveBy(dx, dy);
            moved = true;
        }
        for (Piece* p = g->leader; p != nullptr; p = p->next) {
            moved = moved || board.drawOrder[place] != p;
            board.drawOrder[place++] = p;
        }
    }
    return moved;
}

// Fills a rectangle of the frame shelf by shelf, left to right; a box that fits on no shelf is left.
struct ShelfFiller {
    int32_t left, top, right, bottom;
    int32_t x, y, shelfHeight = 0;

    ShelfFiller(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b), x(l), y(t) {}

    bool place(GroupBox& g) {
        if (g.width > right - left) return false;
        if (x + g.width > right) {
            x = left;
            y += shelfHeight;
            shelfHeight = 0;
        }
        // The tab sits in the top-left corner of the frame.
        if (overlapsTab(x, y)) x = std::max(x, kMenuTabWidth);
        if (x + g.width > right || y + g.height > bottom) return false;
        g.targetX = x;
        g.targetY = y;
        g.placed = true;
        x += g.width;
        shelfHeight = std::max(shelfHeight, g.height);
        return true;
    }
};

// A line of boxes along one side of the frame, from its start towards its end.
struct SideLine {
    bool across;           // along the top or bottom edge
    bool fromFarSide;      // aligned to the bottom or right edge
    int32_t start, end;    // along the line
    int32_t depth = 0;     // the deepest box placed
    int32_t cursor;

    SideLine(bool a, bool far, int32_t s, int32_t e) : across(a), fromFarSide(far), start(s), end(e), cursor(s) {}

    bool place(GroupBox& g, int32_t deepest) {
        const int32_t length = across ? g.width : g.height;
        const int32_t thickness = across ? g.height : g.width;
        if (cursor + length > end || thickness > deepest) return false;
        const int32_t limit = across ? kFrameHeight : kFrameWidth;
        const int32_t side = fromFarSide ? limit - thickness : 0;
        g.targetX = across ? cursor : side;
        g.targetY = across ? side : cursor;
        g.placed = true;
        cursor += length;
        depth = std::max(depth, thickness);
        return true;
    }
};

constexpr int32_t kFrameArea = kFrameWidth * kFrameHeight;

// Calls visit(frameIndex) for every visible pixel of the piece, moved by (dx, dy), that lies on the frame.
template <typename Visit>
void forEachPixel(const Piece& p, int32_t dx, int32_t dy, Visit visit) {
    if (p.mask == nullptr) return;
    const int32_t x0 = static_cast<int32_t>(p.x) + dx, y0 = static_cast<int32_t>(p.y) + dy;
    for (int32_t r = std::max(0, -y0); r < p.height && y0 + r < kFrameHeight; ++r) {
        const uint8_t* row = p.mask.get() + static_cast<size_t>(r) * p.width;
        for (int32_t c = std::max(0, -x0); c < p.width && x0 + c < kFrameWidth; ++c)
            if (row[c] != 0) visit((y0 + r) * kFrameWidth + x0 + c);
    }
}

// True when some piece of the group shows less than half of its pixels on the frame.
bool mostlyCovered(const Piece& leader, const std::vector<uint16_t>& owner) {
    for (const Piece* p = &leader; p != nullptr; p = p->next) {
        int32_t shown = 0, total = 0;
        forEachPixel(*p, 0, 0, [&](int32_t i) {
            ++total;
            if (owner[i] == p->index + 1) ++shown;
        });
        if (2 * shown < total) return true;
    }
    return false;
}

// Counts of taken pixels over every rectangle from the frame's corner, one row and column larger.
void sumTaken(const std::vector<uint8_t>& taken, std::vector<int32_t>& sums) {
    const int32_t w = kFrameWidth + 1;
    for (int32_t y = 0; y < kFrameHeight; ++y) {
        int32_t row = 0;
        for (int32_t x = 0; x < kFrameWidth; ++x) {
            row += taken[y * kFrameWidth + x];
            sums[(y + 1) * w + x + 1] = sums[y * w + x + 1] + row;
        }
    }
}

int32_t takenIn(const std::vector<int32_t>& sums, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t w = kFrameWidth + 1;
    const int32_t r = std::min(kFrameWidth, x + width), b = std::min(kFrameHeight, y + height);
    return sums[b * w + r] - sums[y * w + r] - sums[b * w + x] + sums[y * w + x];
}

// The place with the fewest taken pixels under the group's box, the nearest of equals; the box stays
// on the frame and off the tab wherever it fits. With `avoid`, the fewest of its pixels count first.
void findFreePlace(GroupBox& g, const std::vector<int32_t>& sums, const std::vector<int32_t>* avoid = nullptr) {
    const int32_t maxX = std::max(0, kFrameWidth - g.width), maxY = std::max(0, kFrameHeight - g.height);
    int32_t bestAvoided = INT32_MAX, bestCost = INT32_MAX, bestDistance = INT32_MAX;
    for (int32_t y = 0; y <= maxY; y += 2) {
        for (int32_t x = 0; x <= maxX; x += 2) {
            if (overlapsTab(x, y) && (maxX >= kMenuTabWidth || maxY >= kMenuTabHeight)) continue;
            const int32_t avoided = avoid != nullptr ? takenIn(*avoid, x, y, g.width, g.height) : 0;
            const int32_t cost = takenIn(sums, x, y, g.width, g.height);
            const int32_t distance = std::abs(x - g.left) + std::abs(y - g.top);
            if (avoided < bestAvoided || (avoided == bestAvoided && cost < bestCost) ||
                (avoided == bestAvoided && cost == bestCost && distance < bestDistance)) {
                bestAvoided = avoided;
                bestCost = cost;
                bestDistance = distance;
                g.targetX = x;
                g.targetY = y;
            }
        }
    }
}

// Marks the frame pixels of the group's pieces, moved by (dx, dy), as taken.
void take(std::vector<uint8_t>& taken, const GroupBox& g, int32_t dx, int32_t dy) {
    for (const Piece* p = g.leader; p != nullptr; p = p->next) forEachPixel(*p, dx, dy, [&](int32_t i) { taken[i] = 1; });
}

}  // namespace

bool isEdgePiece(const PuzzleBoard& board, const Piece& piece) {
    if ((board.flags & kStyleFancy) != 0) {
        const float right = piece.homeX + static_cast<float>(piece.baseWidth);
        const float bottom = piece.homeY + static_cast<float>(piece.baseHeight);
        return piece.homeX <= 0.0f || piece.homeY <= 0.0f || right >= static_cast<float>(board.pictureWidth) ||
               bottom >= static_cast<float>(board.pictureHeight);
    }
    // A classic or curly cut keeps one less than its grid's columns and rows.
    const bool rect = (board.flags & kStyleRectangular) != 0;
    const uint32_t columns = board.cut.columns + (rect ? 0 : 1), rows = board.cut.rows + (rect ? 0 : 1);
    if (columns == 0 || static_cast<uint64_t>(columns) * rows != board.pieceCount) return false;
    const uint32_t c = piece.index % columns, r = piece.index / columns;
    return c == 0 || r == 0 || c + 1 == columns || r + 1 == rows;
}

bool layOutEdges(PuzzleBoard& board) {
    std::vector<GroupBox> groups = groupsInDrawOrder(board);
    if (groups.empty()) return false;
    std::vector<GroupBox*> edges, inner;
    for (GroupBox& g : groups) {
        bool edge = false;
        for (const Piece* p = g.leader; p != nullptr && !edge; p = p->next) edge = isEdgePiece(board, *p);
        (edge ? edges : inner).push_back(&g);
    }

    // The ring: the top and bottom edges first, then the left and right edges between them. No line is
    // deeper than a quarter of the frame, so that the middle keeps room.
    SideLine topLine(true, false, kMenuTabWidth, kFrameWidth), bottomLine(true, true, 0, kFrameWidth);
    for (GroupBox* g : edges)
        if (!topLine.place(*g, kFrameHeight / 4)) bottomLine.place(*g, kFrameHeight / 4);
    const int32_t top = topLine.depth, bottom = kFrameHeight - bottomLine.depth;
    SideLine leftLine(false, false, std::max(top, kMenuTabHeight), bottom), rightLine(false, true, top, bottom);
    for (GroupBox* g : edges)
        if (!g->placed && !leftLine.place(*g, kFrameWidth / 4)) rightLine.place(*g, kFrameWidth / 4);

    // The middle: the border's groups that found no room on the ring, then the rest.
    ShelfFiller middle(leftLine.depth, top, kFrameWidth - rightLine.depth, bottom);
    for (GroupBox* g : edges)
        if (!g->placed) middle.place(*g);
    for (GroupBox* g : inner) middle.place(*g);

    // What still has no place goes where it covers the least of what is placed, the border's first.
    std::vector<uint8_t> taken(kFrameArea, 0);
    for (GroupBox& g : groups)
        if (g.placed) take(taken, g, g.targetX - g.left, g.targetY - g.top);
    std::vector<int32_t> sums(static_cast<size_t>(kFrameWidth + 1) * (kFrameHeight + 1), 0);
    for (std::vector<GroupBox*>* list : {&edges, &inner}) {
        for (GroupBox* g : *list) {
            if (g->placed) continue;
            sumTaken(taken, sums);
            findFreePlace(*g, sums);
            take(taken, *g, g->targetX - g->left, g->targetY - g->top);
        }
    }

    // The inner groups beneath, the border's on top.
    std::vector<GroupBox*> order;
    for (GroupBox* g : inner) order.push_back(g);
    for (GroupBox* g : edges) order.push_back(g);
    return moveAndRestack(board, order);
}


bool spreadCovered(PuzzleBoard& board) {
    std::vector<GroupBox> groups = groupsInDrawOrder(board);
    if (groups.empty()) return false;
    // Which piece shows at each pixel: the top-most one.
    std::vector<uint16_t> owner(kFrameArea, 0);
    for (size_t k = groups.size(); k-- > 0;)
        for (const Piece* p = groups[k].leader; p != nullptr; p = p->next)
            forEachPixel(*p, 0, 0, [&](int32_t i) {
                if (owner[i] == 0) owner[i] = static_cast<uint16_t>(p->index + 1);
            });
    std::vector<GroupBox*> stay, moving;
    for (GroupBox& g : groups) (mostlyCovered(*g.leader, owner) ? moving : stay).push_back(&g);
    if (moving.empty()) return false;

    std::vector<uint8_t> taken(kFrameArea, 0);
    for (GroupBox* g : stay) take(taken, *g, 0, 0);
    // The largest groups find their places first, while there is the most room.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const GroupBox* a, const GroupBox* b) { return a->width * a->height > b->width * b->height; });
    std::vector<int32_t> sums(static_cast<size_t>(kFrameWidth + 1) * (kFrameHeight + 1), 0);
    for (GroupBox* g : moving) {
        sumTaken(taken, sums);
        findFreePlace(*g, sums);
        take(taken, *g, g->targetX - g->left, g->targetY - g->top);
    }
    std::vector<GroupBox*> order = stay;
    order.insert(order.end(), moving.begin(), moving.end());
    moveAndRestack(board, order);
    return true;
}

bool uncoverLoosePieces(PuzzleBoard& board, const Piece& dropped) {
    std::vector<GroupBox> groups = groupsInDrawOrder(board);
    if (groups.empty() || !dropped.isLeader) return false;
    std::vector<uint8_t> over(kFrameArea, 0);
    for (const Piece* p = &dropped; p != nullptr; p = p->next) forEachPixel(*p, 0, 0, [&](int32_t i) { over[i] = 1; });
    std::vector<GroupBox*> hidden;
    std::vector<uint8_t> taken(kFrameArea, 0);
    for (GroupBox& g : groups) {
        bool covered = false;
        if (g.leader != &dropped && g.leader->next == nullptr)
            forEachPixel(*g.leader, 0, 0, [&](int32_t i) { covered = covered || over[i] != 0; });
        if (covered) hidden.push_back(&g);
        else take(taken, g, 0, 0);
    }
    if (hidden.empty()) return false;
    // A screen full of pieces has no free place: a place clear of the dropped group comes first.
    std::vector<int32_t> overSums(static_cast<size_t>(kFrameWidth + 1) * (kFrameHeight + 1), 0);
    sumTaken(over, overSums);
    std::vector<int32_t> sums(overSums.size(), 0);
    for (GroupBox* g : hidden) {
        sumTaken(taken, sums);
        findFreePlace(*g, sums, &overSums);
        take(taken, *g, g->targetX - g->left, g->targetY - g->top);
        g->leader->moveBy(g->targetX - g->left, g->targetY - g->top);
    }
    return true;
}
