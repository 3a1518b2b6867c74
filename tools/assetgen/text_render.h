// Text set with FreeType into coverage masks.
#pragma once

#include <string>

#include "tools/assetgen/raster.h"

namespace assetgen {

struct TextInk {
    Mask mask;         // tight around the ink
    int baseline = 0;  // row of the baseline inside `mask`
    int left = 0;      // pen origin relative to the mask's first column (usually <= 0)
};

// Font files used by the generator.
std::string fontFile(const std::string& name);  // e.g. "DejaVuSans-Bold.ttf"

// Sets `text` at `pixelSize` (FreeType's anti-aliased rendering with kerning); `tracking` adds pixels
// between letters; `xScale` narrows (below 1) or widens the letters.
TextInk setText(const std::string& font, float pixelSize, const std::string& text, int tracking = 0,
                float xScale = 1.0f);

// One character at `pixelSize`, its letters' width times `xScale` and every vertical stroke `stemChange`
// pixels wider (narrower when negative), so a squeezed or stretched letter keeps the weight of the rest.
TextInk setGlyph(const std::string& font, float pixelSize, char ch, float xScale, float stemChange);

// The largest size (in quarter pixels) at which the ink fits within maxWidth x maxHeight.
TextInk setTextToFit(const std::string& font, const std::string& text, int maxWidth, int maxHeight,
                     int tracking = 0);

}  // namespace assetgen
