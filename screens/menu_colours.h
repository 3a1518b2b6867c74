// The colours every menu screen shares (5:6:5).
#pragma once

#include <cstdint>

constexpr uint16_t kTextColour = 0xEF07;
constexpr uint16_t kBackgroundColour = 0x1111;
