// The preview of the finished picture as the player sees it: in each corner and size it shows the picture
// as the board shows it, at full brightness, in its frame, with every other pixel of the screen as it was
// and the menu's tab in sight; the frames that redraw only what changed draw it over the pieces that
// move under it, and the open menu dims it and lies over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "play_session.h"

namespace {

using namespace fixtures;

using Frame = std::vector<uint16_t>;  // 240 x 320, as presented

Frame presented() {
    Frame frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    for (int32_t y = 0; y < kFrameHeight; ++y)
        for (int32_t x = 0; x < kFrameWidth; ++x) frame[static_cast<size_t>(y) * kFrameWidth + x] = headless::framePixel(x, y);
    return frame;
}

// A landscape rectangle (exclusive right and bottom) as frame pixels.
os::FrameRect inFrame(const os::FrameRect& r) { return {r.top, kFrameHeight - r.right, r.bottom, kFrameHeight - r.left}; }

bool inside(const os::FrameRect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb channels(uint16_t p) { return {double(p >> 11), double((p >> 5) & 0x3F), double(p & 0x1F)}; }

// Compares the preview in `r` (landscape) with the board's picture as the player sees it, in 4 x 4 cells:
// the largest difference of a cell's average in any channel, in steps of that channel.
double pictureDifference(const App& app, const Frame& frame, const os::FrameRect& r) {
    const PuzzleBoard& board = app.gameMenu.board;
    const int32_t pw = board.pictureWidth, ph = board.pictureHeight;
    // The picture is upright in the frame: seen from the side, its column X is the frame row ph - 1 - X.
    const auto seen = [&](int32_t X, int32_t Y) { return board.brightPicture[static_cast<size_t>(ph - 1 - X) * pw + Y]; };
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    double worst = 0;
    for (int32_t cy = 0; cy < 4; ++cy) {
        for (int32_t cx = 0; cx < 4; ++cx) {
            Rgb shown, picture;
            int32_t n = 0, m = 0;
            for (int32_t Y = cy * h / 4; Y < (cy + 1) * h / 4; ++Y)
                for (int32_t X = cx * w / 4; X < (cx + 1) * w / 4; ++X, ++n) {
                    const Rgb c = channels(frame[static_cast<size_t>(kFrameHeight - 1 - r.left - X) * kFrameWidth + r.top + Y]);
                    shown.r += c.r, shown.g += c.g, shown.b += c.b;
                }
            for (int32_t Y = cy * pw / 4; Y < (cy + 1) * pw / 4; ++Y)
                for (int32_t X = cx * ph / 4; X < (cx + 1) * ph / 4; ++X, ++m) {
                    const Rgb c = channels(seen(X, Y));
                    picture.r += c.r, picture.g += c.g, picture.b += c.b;
                }
            worst = std::max({worst, std::abs(shown.r / n - picture.r / m), std::abs(shown.g / n - picture.g / m) / 2,
                              std::abs(shown.b / n - picture.b / m)});
        }
    }
    return worst;
}

TEST(Preview, EachCornerAndSizeShowsThePictureInItsFrameAndNothingElseChanges) {
    const struct Case {
        const char* what;
        std::vector<std::string> keys;  // from the state before
        os::FrameRect seen;             // where the picture shows, landscape
    } cases[] = {
        {"small, top right, below the tab", {"key 86"}, {237, 16, 317, 76}},
        {"medium, top right", {"key 86"}, {211, 16, 317, 95}},
        {"large, top right", {"key 86"}, {157, 16, 317, 136}},
        {"large, bottom right", {"key 86 shift"}, {157, 117, 317, 237}},
        {"large, bottom left", {"key 86 shift"}, {3, 117, 163, 237}},
        {"large, top left", {"key 86 shift"}, {3, 3, 163, 123}},
        {"small, top left after hiding", {"key 86", "key 86"}, {3, 3, 83, 63}},
    };
    Session s;
    Frame hidden;
    s.then([&](Lines& out) {
        hidden = presented();
        out.push_back("frames 1");
        return false;
    });
    for (const Case& c : cases) {
        s.then([&](Lines& out) {
            out.insert(out.end(), c.keys.begin(), c.keys.end());
            out.push_back("frames 1");
            return false;
        });
        s.then([&](Lines& out) {
            SCOPED_TRACE(c.what);
            const Frame frame = presented();
            const os::FrameRect box = inFrame(c.seen);
            const os::FrameRect ring{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
            uint32_t wrongRing = 0, changedOutside = 0;
            for (int32_t y = 0; y < kFrameHeight; ++y)
                for (int32_t x = 0; x < kFrameWidth; ++x) {
                    const size_t i = static_cast<size_t>(y) * kFrameWidth + x;
                    if (inside(box, x, y)) continue;
                    if (inside(ring, x, y)) wrongRing += frame[i] != PicturePreview::kFrameColour;
                    else changedOutside += frame[i] != hidden[i];
                }
            EXPECT_EQ(wrongRing, 0u) << "pixels of the frame not in its colour";
            EXPECT_EQ(changedOutside, 0u) << "pixels changed outside the preview";
            // Full brightness and the board's way round: the dark hint, or a picture turned or mirrored,
            // is many steps away in some cell.
            EXPECT_LE(pictureDifference(*s.app, frame, c.seen), 1.0);
            out.push_back("frames 1");
            return false;
        });
    }
    s.then([&](Lines& out) {
        out.insert(out.end(), {"key 86", "key 86", "key 86", "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        EXPECT_TRUE(presented() == hidden) << "the hidden preview left a trace";
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));
}

TEST(Preview, APieceMovingUnderItAndTheOpenMenuDrawItAsAWholeFrameDoes) {
    Session s;
    const Piece* piece = nullptr;
    int32_t dx = 0, dy = 0;
    // The frame of changed rectangles just shown, and the same frame drawn whole.
    const auto drawnWhole = [&](const char* what) {
        auto part = std::make_shared<Frame>();
        s.then([&, part](Lines& out) {
            *part = presented();
            s.app->gameMenu.drawn.forget();
            out.push_back("frames 1");
            return false;
        });
        s.then([&, part, what](Lines& out) {
            EXPECT_TRUE(presented() == *part) << what << ": the frame of changed rectangles differs";
            out.push_back("frames 1");
            return false;
        });
    };
    // The large preview at the top right: frame x 16..135, y 3..162.
    s.then(Lines{"key 86", "key 86", "key 86", "frames 1"});
    s.then([&](Lines& out) {
        piece = s.board().drawOrder[s.board().pieceCount - 1];
        // Its corner to (110, 140): across the preview's lower right corner.
        dx = 110 - static_cast<int32_t>(piece->x);
        dy = 140 - static_cast<int32_t>(piece->y);
        EXPECT_TRUE(drag(*s.app, *piece, dx, dy, out));
        out.push_back("frames 1");
        return false;
    });
    drawnWhole("into the preview");
    s.then([&](Lines& out) {
        EXPECT_TRUE(drag(*s.app, *piece, -dx, -dy, out));
        out.push_back("frames 1");
        return false;
    });
    drawnWhole("out of it");
    // The open menu dims the preview and lies over it.
    Frame closed;
    s.then([&](Lines& out) {
        closed = presented();
        out.insert(out.end(), {"tap 314 5", "frames 1"});
        return false;
    });
    s.then([&](Lines& out) {
        const Frame open = presented();
        const Image& strip = s.app->gameMenu.openImage;
        const os::FrameRect box = s.app->gameMenu.preview.box;
        EXPECT_NE(strip.pixels, nullptr);
        if (strip.pixels == nullptr) return false;
        uint32_t notDimmed = 0, underPreview = 0;
        for (int32_t y = box.top - 1; y < box.bottom + 1; ++y)
            for (int32_t x = box.left - 1; x < box.right + 1; ++x) {
                const size_t i = static_cast<size_t>(y) * kFrameWidth + x;
                if (x < strip.width && y < strip.height) {
                    const uint16_t menu = strip.pixels[static_cast<size_t>(y) * strip.width + x];
                    if (menu != 0) underPreview += open[i] != menu;
                } else {
                    notDimmed += open[i] != static_cast<uint16_t>((closed[i] >> 1) & 0x7BEF);
                }
            }
        EXPECT_EQ(notDimmed, 0u) << "preview pixels the open menu did not dim";
        EXPECT_EQ(underPreview, 0u) << "menu pixels the preview covers";
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));
}

// A preview.dat that cannot be replaced (a folder stands at its place) is told once, and the preview
// changes all the same.
TEST(Preview, AFileThatCannotBeWrittenIsToldOnceAndThePreviewStillShows) {
    Session s;
    std::filesystem::create_directory(s.home.path() + "/preview.dat");
    s.then(Lines{"key 86", "frames 1", "key 86", "frames 1"});
    s.then([&](Lines& out) {
        EXPECT_TRUE(s.app->gameMenu.preview.showing());
        EXPECT_EQ(s.app->gameMenu.preview.settings.sizeStep, 1);
        const auto& log = headless::log();
        const auto told = std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("message \"Your preview's size and corner could not be kept: ", 0) == 0;
        });
        EXPECT_EQ(told, 1) << "the failed write was not told once";
        EXPECT_TRUE(std::filesystem::is_directory(s.home.path() + "/preview.dat"));
        out.push_back("frames 1");
        return false;
    });
    s.run(encodeDeal(kDeal));
}

}  // namespace
