// A session of the game played as a player plays it, through the App and the headless backend: the
// script is given step by step, at every `board` line, by steps that read the board. It reaches the
// assists page by a long press on the options' title, types a deal's code in the main menu, and brings
// a deal's pieces together where the picture belongs. TAVORINEX_TEST_SHOTS=DIR keeps the frames that
// the steps name, for a look.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "drag_fixtures.h"
#include "game/deal_code.h"
#include "game/play.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"
#include "screen_fixtures.h"

namespace fixtures {


using Lines = std::vector<std::string>;
// A step adds the lines to play until the next `board`; it returns true to be called again then.
using Step = std::function<bool(Lines&)>;

// Classic pieces of the first preset, 3 x 3, unturned: a scatter in which every piece can be brought
// home in each of the orders below.
inline const Deal kDeal{0, 1, 0, false, 1};

inline size_t countLog(const std::string& line) {
    const auto& log = headless::log();
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

// The landscape point of a panel's row whose text ends with `text`.
inline std::string tapRow(const ItemPanel& panel, const std::string& text) {
    const int32_t first = panel.Y + 4 + (panel.title.empty() ? 0 : kPanelRowHeight);
    for (size_t i = 0; i < panel.items.size(); ++i) {
        const std::string& item = panel.items[i].text;
        if (item.size() >= text.size() && item.compare(item.size() - text.size(), text.size(), text) == 0)
            return "tap " + std::to_string(panel.X + panel.width / 2) + " " +
                   std::to_string(first + static_cast<int32_t>(i) * kPanelRowHeight + kPanelRowHeight / 2);
    }
    ADD_FAILURE() << "no row \"" << text << "\" in the panel \"" << panel.title << "\"";
    return "frames 1";
}

struct Session {
    AssetHome home{"extras-play"};
    std::unique_ptr<App> app;
    std::deque<Step> steps;
    int exitCode = -1;
    os::DeviceTraits traits;  // what the device is said to offer
    bool announcements = false;  // the log keeps what the game announces

    PuzzleBoard& board() const { return app->gameMenu.board; }
    GameExtras& extras() const { return app->extras; }

    void then(Step step) { steps.push_back(std::move(step)); }
    // Lines played as they are, once.
    void then(Lines lines) {
        steps.push_back([lines](Lines& out) {
            out.insert(out.end(), lines.begin(), lines.end());
            return false;
        });
    }

    void run(const std::string& startDeal = "") {
        headless::Config config;
        if (const char* shots = std::getenv("TAVORINEX_TEST_SHOTS")) config.shotFolder = shots;
        config.traits = traits;
        config.logAnnouncements = announcements;
        headless::reset(config);
        setAssetFolder(home.path());
        setDataFolder(home.path());
        app = std::make_unique<App>();
        app->extras.startDeal = startDeal;
        headless::setCommandHook([this](const std::string& line) {
            if (line != "board") return false;
            next();
            return true;
        });
        std::string error;
        ASSERT_TRUE(headless::loadScript({"frames 1", "board"}, error)) << error;
        exitCode = app->run();
        headless::setCommandHook(nullptr);
    }

    void next() {
        Lines lines;
        while (!steps.empty() && lines.empty()) {
            if (!steps.front()(lines)) steps.pop_front();
        }
        if (!lines.empty()) lines.push_back("board");
        std::string error;
        ASSERT_TRUE(headless::loadScript(lines, error)) << error;
    }

    // From the intro to the options, where a long press on the title opens the assists page; each named
    // assist is tapped on, and the page and the options are left by their Back.
    void switchOnAssists(std::vector<std::string> names) {
        then(Lines{"tap 160 120", "frames 2", "tap 60 194", "frames 1", "down 160 14", "frames 35", "up 160 14",
                   "frames 1"});
        then([this, names](Lines& out) {
            EXPECT_TRUE(extras().assistsPanel.isOpen) << "the long press on the title opened no assists page";
            for (const std::string& name : names) out.push_back(tapRow(extras().assistsPanel, name));
            out.push_back("frames 1");
            return false;
        });
        then([this, names](Lines& out) {
            for (const std::string& name : names) {
                const auto& items = extras().assistsPanel.items;
                const auto on = [&](const PanelItem& i) { return i.text == "(on)  " + name; };
                EXPECT_TRUE(std::any_of(items.begin(), items.end(), on))
                    << name << " is not shown on";
            }
            out.push_back("shot assists_page");
            out.push_back(tapRow(extras().assistsPanel, "Back"));
            out.insert(out.end(), {"frames 1", "tap 160 225", "frames 1"});
            return false;
        });
    }

    // From the main menu: D, the deal's code typed, Return.
    void typeDeal(const std::string& code) {
        Lines lines{"key 68"};
        for (const char c : code) lines.push_back("key " + std::to_string(static_cast<int>(c)));
        lines.insert(lines.end(), {"key 134", "frames 2"});
        then(lines);
        then([this](Lines& out) {
            EXPECT_EQ(app->screenState, kScreenGame) << "the typed code started no game";
            out.push_back("frames 1");
            return false;
        });
    }
};

// Brings the deal's pieces together where the picture belongs, one drop each, in an order. The piece
// whose place lies under the menu's tab goes first: the game moves it out from under the tab, and the
// others then go where they fit it, so that the finished picture lies as far on the screen as it can.
struct HomeRun {
    enum class Order { Connected, Alternate };
    Session& session;
    Order order;
    std::vector<int32_t> distance;  // steps from the tab's piece through neighbours
    uint32_t tabPiece = 0;
    bool tabPlaced = false;
    int32_t targetX = 0, targetY = 0;  // the shift of a placed piece
    uint32_t drops = 0;
    bool stuck = false;
    std::function<void()> afterDrop;  // called with the board after every drop

    HomeRun(Session& s, Order o) : session(s), order(o) {}

    PuzzleBoard& board() const { return session.board(); }
    bool onTab(int32_t x, int32_t y) const { return session.app->gameMenu.toggleArea.hit(x, y) != -1; }
    bool placed(const Piece& p) const { return tabPlaced && p.shiftX == targetX && p.shiftY == targetY; }

    void measure() {
        const uint32_t n = board().pieceCount;
        for (uint32_t i = 0; i < n; ++i) {
            const Piece& p = board().pieces[i];
            const int32_t left = static_cast<int32_t>(p.x) - p.shiftX, top = static_cast<int32_t>(p.y) - p.shiftY;
            for (int32_t r = 0; r < p.height; ++r)
                for (int32_t c = 0; c < p.width; ++c)
                    if (p.mask[r * p.width + c] != 0 && onTab(left + c, top + r)) tabPiece = i;
        }
        distance.assign(n, -1);
        distance[tabPiece] = 0;
        std::deque<uint32_t> queue{tabPiece};
        while (!queue.empty()) {
            const Piece& p = board().pieces[queue.front()];
            queue.pop_front();
            for (uint32_t k = 0; k < p.neighbourCount; ++k) {
                const uint32_t m = p.neighbours[k];
                if (distance[m] >= 0) continue;
                distance[m] = distance[p.index] + 1;
                queue.push_back(m);
            }
        }
    }

    // Lower goes first. Connected: each piece beside one placed; Alternate: the pieces an even number
    // of steps from the tab's, which touch no other of them, then the odd ones.
    int32_t rank(const Piece& p) const { return order == Order::Alternate ? distance[p.index] % 2 : 0; }

    // Every group where it fits the others (a shift is kept by a group's leader).
    bool allPlaced() const {
        for (uint32_t i = 0; i < board().pieceCount; ++i)
            if (board().pieces[i].isLeader && !placed(board().pieces[i])) return false;
        return true;
    }

    bool besidePlaced(const Piece& p) const {
        for (uint32_t k = 0; k < p.neighbourCount; ++k)
            if (placed(board().pieces[p.neighbours[k]])) return true;
        return false;
    }

    // True when some pixel of the unplaced group q still shows, off the tab, once `moved` lies placed on
    // top of everything.
    bool showsAfter(const Piece& q, const Piece& moved) const {
        const PuzzleBoard& b = board();
        const int32_t dx = targetX - moved.shiftX, dy = targetY - moved.shiftY;
        uint32_t place = 0;
        while (b.drawOrder[place] != &q) ++place;
        for (int32_t r = 1; r < q.height; r += 3) {
            for (int32_t c = 1; c < q.width; c += 3) {
                const int32_t x = static_cast<int32_t>(q.x) + c, y = static_cast<int32_t>(q.y) + r;
                if (q.mask[r * q.width + c] == 0 || !onScreen(x, y) || onTab(x, y) ||
                    hitTest(moved, x - dx, y - dy))
                    continue;
                bool hidden = false;
                for (uint32_t j = place + 1; j < b.pieceCount && !hidden; ++j)
                    hidden = b.drawOrder[j] != &moved && hitTest(*b.drawOrder[j], x, y);
                if (!hidden) return true;
            }
        }
        return false;
    }

    bool leavesOthersInSight(const Piece& moved) const {
        for (uint32_t i = 0; i < board().pieceCount; ++i) {
            const Piece& q = board().pieces[i];
            if (&q != &moved && q.isLeader && !placed(q) && !showsAfter(q, moved)) return false;
        }
        return true;
    }

    bool dropAt(const Piece& p, int32_t shiftX, int32_t shiftY, Lines& out) {
        if (!drag(*session.app, p, shiftX - p.shiftX, shiftY - p.shiftY, out)) return false;
        ++drops;
        out.push_back("frames 1");
        return true;
    }

    bool step(Lines& out) {
        if (distance.empty()) {
            measure();
            if (dropAt(board().pieces[tabPiece], 0, 0, out)) return true;
            stuck = true;
            return false;
        }
        if (!tabPlaced) {
            tabPlaced = true;
            targetX = board().pieces[tabPiece].shiftX;
            targetY = board().pieces[tabPiece].shiftY;
        }
        if (afterDrop) afterDrop();
        for (int32_t level = 0; level <= 1; ++level) {
            std::vector<const Piece*> waiting;
            for (uint32_t i = 0; i < board().pieceCount; ++i) {
                const Piece& p = board().pieces[i];
                if (p.isLeader && !placed(p) && rank(p) == level) waiting.push_back(&p);
            }
            if (waiting.empty()) continue;
            // A level goes whole before the next; a drop that would hide another piece for good comes last.
            for (const bool careful : {true, false}) {
                for (const Piece* p : waiting) {
                    if (order == Order::Connected && !besidePlaced(*p)) continue;
                    if (careful && !leavesOthersInSight(*p)) continue;
                    if (dropAt(*p, targetX, targetY, out)) return true;
                }
            }
            stuck = true;
            return false;
        }
        return false;
    }
};

// A step that runs `frames 1` and hands each frame to `look` until it returns false.
inline Step eachFrame(std::function<bool()> look) {
    return [look](Lines& out) {
        if (!look()) return false;
        out.push_back("frames 1");
        return true;
    };
}

inline uint32_t leaders(const PuzzleBoard& board) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < board.pieceCount; ++i) n += board.pieces[i].isLeader ? 1 : 0;
    return n;
}

// True when a visible pixel of b lies under a visible pixel of a.
inline bool covers(const Piece& a, const Piece& b) {
    const int32_t ax = static_cast<int32_t>(a.x), ay = static_cast<int32_t>(a.y);
    const int32_t bx = static_cast<int32_t>(b.x), by = static_cast<int32_t>(b.y);
    for (int32_t r = 0; r < b.height; ++r) {
        for (int32_t c = 0; c < b.width; ++c) {
            const int32_t ac = bx + c - ax, ar = by + r - ay;
            if (b.mask[r * b.width + c] != 0 && ac >= 0 && ar >= 0 && ac < a.width && ar < a.height &&
                a.mask[ar * a.width + ac] != 0)
                return true;
        }
    }
    return false;
}

}  // namespace fixtures
