// How the display stores a pixel. The game's colours and pictures are 5:6:5; a 4:4:4 display gets them
// converted as they are loaded or drawn.
#pragma once

#include <cstdint>

enum class PixelFormat : uint8_t { Rgb565, Rgb444 };
