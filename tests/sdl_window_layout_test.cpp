// The window's layout: the picture at the largest whole scale in the middle; the bar beside it when
// the room there takes buttons of a comfortable size, else below it, else nowhere.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/window_layout.h"

namespace {

using sdl::Box;
using sdl::layOutWindow;
using sdl::WindowLayout;

TEST(WindowLayout, ThePictureAndTheBarFindTheirRoom) {
    struct Case {
        const char* what;
        int width, height;
        int scale;
        char bar;  // 'r' right of the picture, 'b' below it, '-' none
    };
    const Case cases[] = {
        {"the window as opened, a whole multiple", 960, 720, 3, '-'},
        {"too small a margin for buttons", 1024, 768, 3, '-'},
        {"a wide screen, maximized", 1920, 1050, 4, 'r'},
        {"full screen at 1366 x 768", 1366, 768, 3, 'r'},
        {"a tall window", 640, 800, 2, 'b'},
        {"smaller than the picture", 200, 100, 1, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowLayout layout = layOutWindow(c.width, c.height, 8);
        EXPECT_EQ(layout.scale, c.scale);
        const Box& p = layout.picture;
        EXPECT_EQ(p.width, 320 * c.scale);
        EXPECT_EQ(p.height, 240 * c.scale);
        if (p.width <= c.width) {
            EXPECT_LE(std::abs((c.width - p.width - p.x) - p.x), 1) << "not in the middle";
        }
        if (c.bar == '-') {
            EXPECT_TRUE(layout.buttons.empty());
            continue;
        }
        ASSERT_EQ(layout.buttons.size(), 8u);
        for (size_t i = 0; i < layout.buttons.size(); ++i) {
            const Box& b = layout.buttons[i];
            EXPECT_GE(b.width, sdl::kSmallestButton);
            EXPECT_LE(b.width, sdl::kLargestButton);
            // Inside the window, clear of the picture and of the button before it.
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= c.width && b.y + b.height <= c.height);
            EXPECT_TRUE(c.bar == 'r' ? b.x >= p.x + p.width : b.y >= p.y + p.height);
            if (i > 0) {
                const Box& a = layout.buttons[i - 1];
                EXPECT_TRUE(c.bar == 'r' ? b.y >= a.y + a.height : b.x >= a.x + a.width);
            }
        }
    }
}

}  // namespace
