#include "platform/web/picture_header.h"

#include <cstring>

namespace {

uint32_t bigEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t bigEndian32(const uint8_t* p) { return bigEndian16(p) << 16 | bigEndian16(p + 2); }

bool readPngHeader(const uint8_t* file, size_t length, uint32_t& width, uint32_t& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature, then the header chunk: its length, "IHDR", the width and the height.
    if (length < 24 || std::memcmp(file, kSignature, 8) != 0 || std::memcmp(file + 12, "IHDR", 4) != 0) return false;
    width = bigEndian32(file + 16);
    height = bigEndian32(file + 20);
    return true;
}

// Start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables).
bool isFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

bool readJpegHeader(const uint8_t* file, size_t length, uint32_t& width, uint32_t& height) {
    if (length < 4 || file[0] != 0xFF || file[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= length) {
        if (file[at] != 0xFF) return false;
        const uint8_t marker = file[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length field
            at += 2;
            continue;
        }
        const size_t segment = bigEndian16(file + at + 2);
        if (segment < 2) return false;
        if (isFrameMarker(marker)) {
            // Length, precision, height, width.
            if (segment < 7 || at + 9 > length) return false;
            height = bigEndian16(file + at + 5);
            width = bigEndian16(file + at + 7);
            return true;
        }
        at += 2 + segment;
    }
    return false;
}

}  // namespace

bool readPictureHeader(const uint8_t* file, size_t length, uint32_t& width, uint32_t& height) {
    width = 0;
    height = 0;
    return readPngHeader(file, length, width, height) || readJpegHeader(file, length, width, height);
}
