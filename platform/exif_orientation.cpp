#include "platform/exif_orientation.h"

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kEntryBytes = 12;

// Values in the byte order the TIFF header names, each read only where the caller has checked the size.
struct TiffBytes {
    const uint8_t* data;
    bool bigEndian;

    uint16_t at16(size_t offset) const {
        const uint8_t* p = data + offset;
        return static_cast<uint16_t>(bigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
    }
    uint32_t at32(size_t offset) const {
        const uint32_t high = at16(offset), low = at16(offset + 2);
        return bigEndian ? high << 16 | low : low << 16 | high;
    }
};

}  // namespace

uint8_t readExifOrientation(const uint8_t* tiff, size_t size) {
    if (tiff == nullptr || size < 8) return kOrientationAsStored;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I', big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!little && !big) return kOrientationAsStored;
    const TiffBytes bytes{tiff, big};
    if (bytes.at16(2) != 42) return kOrientationAsStored;
    const uint64_t directory = bytes.at32(4);
    if (directory + 2 > size) return kOrientationAsStored;
    const uint32_t entries = bytes.at16(static_cast<size_t>(directory));
    // A directory cut short by the end of the data is read as far as it goes.
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t entry = directory + 2 + uint64_t{i} * kEntryBytes;
        if (entry + kEntryBytes > size) break;
        const size_t at = static_cast<size_t>(entry);
        if (bytes.at16(at) != kOrientationTag) continue;
        // A short in the entry's value field takes its first two bytes.
        if (bytes.at16(at + 2) != kShortType || bytes.at32(at + 4) < 1) return kOrientationAsStored;
        const uint16_t value = bytes.at16(at + 8);
        return value >= 1 && value <= 8 ? static_cast<uint8_t>(value) : kOrientationAsStored;
    }
    return kOrientationAsStored;
}
