// Drags through the real input path: script lines that pick a group up where it shows and move it by
// a given amount, for tests that play a puzzle through the App and the headless backend.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/play.h"

namespace fixtures {

// A frame point as the script's landscape coordinates.
inline std::string at(const char* command, int32_t x, int32_t y) {
    return std::string(command) + " " + std::to_string(319 - y) + " " + std::to_string(x);
}

inline bool onScreen(int32_t x, int32_t y) { return x >= 0 && x < 240 && y >= 0 && y < 320; }

inline const Piece* topLeaderAt(const PuzzleBoard& board, int32_t x, int32_t y) {
    for (uint32_t i = board.pieceCount; i-- > 0;) {
        const Piece* g = board.drawOrder[i];
        if (g->isLeader && hitTest(*g, x, y)) return g;
    }
    return nullptr;
}

// A stylus point on a visible pixel of g from which a drag by (dx, dy) stays on the screen and neither
// end lies on the menu tab.
inline bool grabPoint(const App& app, const Piece& g, int32_t dx, int32_t dy, int32_t& qx, int32_t& qy) {
    const Button& tab = app.gameMenu.toggleArea;
    for (const Piece* p = &g; p != nullptr; p = p->next) {
        for (int32_t r = 1; r < p->height; r += 3) {
            for (int32_t c = 1; c < p->width; c += 3) {
                if (p->mask[r * p->width + c] == 0) continue;
                const int32_t x = static_cast<int32_t>(p->x) + c, y = static_cast<int32_t>(p->y) + r;
                if (!onScreen(x, y) || !onScreen(x + dx + 1, y + dy) || !onScreen(x + dx, y + dy)) continue;
                if (tab.hit(x, y) != -1 || tab.hit(x + dx, y + dy) != -1) continue;
                if (topLeaderAt(app.gameMenu.board, x, y) != &g) continue;
                qx = x;
                qy = y;
                return true;
            }
        }
    }
    return false;
}

// Stylus down on g, a jitter inside the dead zone, the move, stylus up: g moves by exactly (dx, dy).
inline bool drag(const App& app, const Piece& g, int32_t dx, int32_t dy, std::vector<std::string>& lines) {
    int32_t x = 0, y = 0;
    if (!grabPoint(app, g, dx, dy, x, y)) return false;
    lines.push_back(at("down", x, y));
    lines.push_back(at("move", x + 1, y));
    if (std::abs(dx) > 2 || std::abs(dy) > 2) {
        lines.push_back(at("move", x + dx, y + dy));
        x += dx;
        y += dy;
    }
    lines.push_back(at("up", x, y));
    return true;
}

}  // namespace fixtures
