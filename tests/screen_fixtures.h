// Helpers of the menu screen tests: a font whose glyphs are solid blocks, so that every character shows
// exactly where it stands, landscape reads of the back buffer, and a home folder with the assets.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "gfx/display.h"
#include "screens/bitmap_font.h"
#include "temp_folder.h"

namespace fixtures {

// Every glyph fully covered; the widths are the font's own.
inline void makeSolidFont(BitmapFont& font, uint16_t height) {
    font.clear();
    font.height = height;
    for (Glyph& g : font.glyphs) {
        const size_t bytes = static_cast<size_t>(g.width) * height;
        g.coverage = std::make_unique<uint8_t[]>(bytes);
        std::memset(g.coverage.get(), 255, bytes);
    }
}

// Landscape pixel (X, Y) of a back buffer of any layout.
inline uint16_t landscapePixel(const Display& display, int32_t X, int32_t Y) {
    return display.backBase[Y * display.xStep + (319 - X) * display.yStep];
}

// A folder holding links to every asset of the game, and whatever a test writes there.
struct AssetHome {
    TempFolder folder;

    explicit AssetHome(const std::string& kind, const char* leaveOut = nullptr) : folder(kind) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVORINEX_SOURCE_DIR) + "/assets")) {
            const std::string name = entry.path().filename().string();
            if (leaveOut != nullptr && name == leaveOut) continue;
            // The test programs name the checkout relative to where they run; a link must not.
            const std::filesystem::path target = std::filesystem::absolute(entry.path());
            std::filesystem::create_symlink(target, folder.path + "/" + name, ignored);
        }
    }
    const std::string& path() const { return folder.path; }
};

}  // namespace fixtures
