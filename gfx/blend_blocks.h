// The alpha kinds' blend on the standard layout, eight pixels at a time with SSE2 and sixteen with AVX2
// where the processor has it (asked once at run time). Pixel for pixel what blit::blendRows draws.
#pragma once

#include <cstdint>

#include "gfx/blit_rules.h"

namespace blit {

// Draw the clipped rectangle through the standard layout. False, drawing nothing, when the blocks
// cannot take the display's channels or the factor; the caller then blends pixel by pixel.
bool blendBlocks(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                 PlainFactor factor);
bool blendBlocks(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                 ShiftedFactor factor);
bool blendBlocks(Display& d, const ClippedRect& r, int32_t stride, const uint16_t* pixels, const uint8_t* alpha,
                 ThresholdFactor factor);

}  // namespace blit
