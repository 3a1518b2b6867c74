// The in-window colour chooser opens on the palette entry nearest to the current colour.
#include <gtest/gtest.h>

#include "platform/sdl/colour_chooser.h"

namespace {

TEST(SdlColourChooser, OpensOnTheNearestPaletteEntry) {
    // Every entry is its own nearest.
    for (int32_t i = 0; i < sdl::kChooserColours; ++i) EXPECT_EQ(sdl::nearestChooserEntry(sdl::chooserColour(i)), i);
    // Black and white are the ends of the grey row; a colour a little off an entry still finds it.
    EXPECT_EQ(sdl::nearestChooserEntry(0x000000), 0);
    EXPECT_EQ(sdl::chooserColour(sdl::nearestChooserEntry(0xFFFFFF)), 0xFFFFFFu);
    for (int32_t i = 0; i < sdl::kChooserColours; ++i) {
        const uint32_t c = sdl::chooserColour(i);
        const uint32_t near = (c & 0xFF) >= 4 ? c - 3 : c + 3;  // red moved by 3
        EXPECT_EQ(sdl::nearestChooserEntry(near), i) << i;
    }
}

}  // namespace
