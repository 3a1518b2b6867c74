// The game screen redraws only what changed since its last frame. Long random sessions (drags, drops
// with joins, turns, the menu, the hint, colour changes, a flipped screen, resumed and new puzzles) are
// drawn the way the game draws them, and after every frame the back buffer and the frame as presented
// are compared with the whole frame drawn afresh.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game_menu_fixtures.h"

namespace {

using fixtures::GameMenuTest;

struct Layout {
    const char* name;
    int32_t xPitch;
    int32_t yPitch;
    uint32_t formatFlags;
};

const Layout kLayouts[] = {
    {"standard565", 2, 480, 0x80},
    {"standard444", 2, 480, 0x200},
    {"rotated565", -640, 2, 0x80},
};

enum Event { kGrab, kDrag, kAim, kDrop, kTurn, kMenu, kHint, kColour, kFlip, kResume, kNewGame, kIdle, kEventCount };

class PartialFrameTest : public GameMenuTest, public ::testing::WithParamInterface<Layout> {
protected:
    void SetUp() override {
        headless::Config config;
        config.xPitch = GetParam().xPitch;
        config.yPitch = GetParam().yPitch;
        config.formatFlags = GetParam().formatFlags;
        start(config);
        // The fixture starts the log afresh after opening the display, which closes its frame buffer.
        ASSERT_TRUE(openDisplay(display));
        selectBlitTable(display, config.xPitch == 2 && config.yPitch == 480);
        fixtures::writeBmp24(folder + "/picture.bmp", 120, 160,
                   [](uint32_t x, uint32_t y) { return (x * 2u) | ((y + x) << 8) | ((x ^ y) << 16); });
    }

    void newPuzzle(uint32_t seed) {
        seedRandom(seed);
        const uint8_t styles[] = {kStyleClassic, kStyleCurly, kStyleRectangular};
        ASSERT_TRUE(menu.board.newGame(folder + "/picture.bmp", styles[seed % 3], true, true, 4, 4));
        menu.rotationEnabled = true;
    }

    // A point on a visible pixel of piece p, or false.
    bool pointOn(const Piece& p, int32_t& x, int32_t& y) {
        std::vector<int32_t> solid;
        for (int32_t i = 0; i < p.width * p.height; ++i)
            if (p.mask[i] != 0) solid.push_back(i);
        if (solid.empty()) return false;
        const int32_t i = solid[random() % solid.size()];
        x = static_cast<int32_t>(p.x) + i % p.width;
        y = static_cast<int32_t>(p.y) + i / p.width;
        return x >= 0 && x < 240 && y >= 0 && y < 320;
    }

    uint32_t leaders() const {
        uint32_t n = 0;
        for (uint32_t i = 0; i < menu.board.pieceCount; ++i) n += menu.board.pieces[i].isLeader ? 1 : 0;
        return n;
    }

    Piece* grabbed() {
        for (uint32_t i = 0; i < menu.board.pieceCount; ++i)
            if (menu.board.pieces[i].isLeader && menu.board.pieces[i].isGrabbed) return &menu.board.pieces[i];
        return nullptr;
    }

    // Turns the held group like one of its neighbours and moves it to within a pixel of its place
    // beside it, then drops it there: the drop joins them.
    void aimAndDrop() {
        Piece* g = grabbed();
        if (g == nullptr || g->neighbourCount == 0) return;
        const uint32_t k = random() % g->neighbourCount;
        const Piece& other = menu.board.pieces[g->neighbours[k]];
        if (!other.isLeader) return;
        for (int turns = 0; turns < 4 && g->rotation != other.rotation; ++turns) menu.onInput(os::kMsgKeyDown, 0, 0);
        const int32_t jitter = static_cast<int32_t>(random() % 3) - 1;
        if (g->rotation == 0) {
            g->moveBy(other.shiftX - g->shiftX + jitter, other.shiftY - g->shiftY);
        } else {
            g->moveBy(static_cast<int32_t>(g->neighbourOffsets[k].x - (g->centreX - other.centreX)) + jitter,
                      static_cast<int32_t>(g->neighbourOffsets[k].y - (g->centreY - other.centreY)));
        }
        menu.onInput(os::kMsgStylusUp, menu.board.dragX, menu.board.dragY);
    }

    void act(Event e) {
        switch (e) {
            case kGrab: {
                const Piece& p = menu.board.pieces[random() % menu.board.pieceCount];
                int32_t x, y;
                if (pointOn(p, x, y)) menu.onInput(os::kMsgStylusDown, x, y);
                break;
            }
            case kDrag: {
                // Now and then far enough to cross the screen's edges.
                const int32_t reach = random() % 4 == 0 ? 200 : 40;
                const int32_t x = menu.board.dragX + static_cast<int32_t>(random() % (2 * reach + 1)) - reach;
                const int32_t y = menu.board.dragY + static_cast<int32_t>(random() % (2 * reach + 1)) - reach;
                menu.onInput(os::kMsgStylusMove, x, y);
                break;
            }
            case kAim:
                act(kGrab);
                aimAndDrop();
                break;
            case kDrop: menu.onInput(os::kMsgStylusUp, menu.board.dragX, menu.board.dragY); break;
            case kTurn: menu.onInput(os::kMsgKeyDown, 0, 0); break;
            case kMenu: tap(5, 20); break;
            case kHint:
                if (!menu.isOpen) tap(5, 20);
                tap(40, 20);
                break;
            case kColour: {
                std::string error;
                const std::string answer = random() % 4 == 0 ? "colour cancel"
                                                             : "colour " + std::to_string(random() % 256) + " " +
                                                                   std::to_string(random() % 256) + " 40";
                ASSERT_TRUE(headless::loadScript({answer}, error)) << error;
                if (!menu.isOpen) tap(5, 20);
                tap(20, 20);
                break;
            }
            case kFlip: display.flipped = !display.flipped; break;
            case kResume: {
                ASSERT_TRUE(menu.board.save());
                ASSERT_TRUE(menu.board.findSaved());
                ASSERT_EQ(menu.board.resumeSaved(), ResumeResult::Resumed);
                menu.rotationEnabled = true;
                break;
            }
            case kNewGame: newPuzzle(static_cast<uint32_t>(random())); break;
            case kIdle: break;
            default: break;
        }
    }

    // The back buffer and the presented frame, whichever layout: every offset of the span.
    void capture(std::vector<uint16_t>& back, std::vector<uint16_t>& shown) {
        const uint32_t span = display.spanPixels();
        back.assign(display.backBuffer.get(), display.backBuffer.get() + span);
        ASSERT_NE(display.frameBuffer, nullptr);
        const uint16_t* frame = display.frameBuffer + display.minOffset;
        shown.assign(frame, frame + span);
    }

    void drawFrame() {
        beginFrame(display);
        menu.draw(display);
        endFrame(display);
    }

    std::mt19937 random{20261214};
};

TEST_P(PartialFrameTest, EveryFrameEqualsTheWholeFrameDrawnAfresh) {
    newPuzzle(7);
    drawFrame();
    // The weights of the events: mostly play, now and then the rest.
    const uint32_t weights[kEventCount] = {12, 20, 6, 10, 5, 2, 2, 1, 1, 1, 1, 4};
    std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
    uint32_t seen[kEventCount] = {};
    uint32_t joins = 0, partial = 0;
    std::vector<uint16_t> back, shown, wholeBack, wholeShown;
    for (int frame = 0; frame < 1500; ++frame) {
        const Event e = static_cast<Event>(pick(random));
        const uint32_t groups = leaders();
        act(e);
        if (HasFatalFailure()) return;
        ++seen[e];
        if (leaders() < groups) ++joins;
        if (menu.board.completed) newPuzzle(static_cast<uint32_t>(frame));

        beginFrame(display);
        menu.draw(display);
        const ChangedArea changed = display.changed;
        endFrame(display);
        if (!changed.whole) ++partial;
        // Nothing happened: nothing is drawn or presented.
        if (e == kIdle || e == kFlip) {
            EXPECT_FALSE(changed.whole) << "frame " << frame;
            EXPECT_EQ(changed.count, 0u) << "frame " << frame;
        }
        capture(back, shown);

        menu.drawn.forget();
        drawFrame();
        capture(wholeBack, wholeShown);
        ASSERT_TRUE(back == wholeBack) << "back buffer, frame " << frame << ", event " << e;
        ASSERT_TRUE(shown == wholeShown) << "presented frame, frame " << frame << ", event " << e;
    }
    // The session reached every kind of event, joins among them, and most frames were drawn in part.
    for (int e = 0; e < kEventCount; ++e) EXPECT_GE(seen[e], 10u) << "event " << e;
    EXPECT_GE(joins, 30u);
    EXPECT_GE(partial, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PartialFrameTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
