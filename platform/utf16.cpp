/*
 * Converts text between UTF-8 and UTF-16 so that any byte string survives the round trip. Valid
 * sequences become one code unit or a surrogate pair. A byte that starts no valid sequence becomes
 * the unit 0xDC00 plus that byte. The reverse turns units 0xDC80 to 0xDCFF back into those bytes,
 * and any other unpaired surrogate into U+FFFD.
 */
#include "platform/utf16.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t sequenceLength(const std::string& text, size_t i, uint32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b = byte(i);
    if (b < 0x80) {
        codePoint = b;
        return 1;
    }
    size_t length;
    uint32_t min;
    // The lead byte gives the length and its payload bits; the two-byte sequence C3 A9 builds
    // 0x03, then 0xE9.
    if ((b & 0xE0) == 0xC0) length = 2, min = 0x80, codePoint = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) length = 3, min = 0x800, codePoint = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) length = 4, min = 0x10000, codePoint = b & 0x07;
    else return 0;
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not valid UTF-8.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string utf16FromUtf8(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const size_t length = sequenceLength(text, i, c);
        if (length == 0) {
            // Only bytes of 0x80 and above can fail, so the unit lies in 0xDC80..0xDCFF: byte 0xFF
            // becomes 0xDCFF.
            out += static_cast<char16_t>(0xDC00 + static_cast<uint8_t>(text[i]));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

std::string utf8FromUtf16(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t u = text[i];
        // A high surrogate followed by a low one is a pair, and both units are consumed.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += static_cast<char>(u - 0xDC00);  // a byte that was not UTF-8
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Other lone surrogates, including 0xDC00..0xDC7F, are written as U+FFFD.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}
