// Paths are UTF-8 on our side and UTF-16 in the saved game. Linux file names may hold any bytes: a byte
// that is not part of valid UTF-8 travels as a lone low surrogate (0xDC80 + byte) and comes back as
// the same byte, so every path survives the round trip.
#pragma once

#include <string>

std::u16string utf16FromUtf8(const std::string& text);
std::string utf8FromUtf16(const std::u16string& text);
