// Frame dumps as PNG files.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// Writes width x height pixels of 8-bit RGB, rows top first. False, with no file left, when it cannot
// be written whole.
bool writeRgbPng(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height);

}  // namespace headless
