// The bar's icons drawn for a window that has no vector graphics of its own: an icon's SVG path, in a
// 24 x 24 box and stroked 2 units wide with round ends, becomes a square of coverage values.
#pragma once

#include <cstdint>
#include <vector>

// Fills `coverage` with size x size values, 0 (none) to 255 (inked), row by row. Understands the
// commands M, L, H, V, A and Z in both cases. False, with nothing drawn, for a path it cannot read.
bool rasterizeIcon(const char* path, int size, std::vector<uint8_t>& coverage);
