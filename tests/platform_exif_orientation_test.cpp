// The Exif orientation reader: both byte orders, every value, and data that is damaged, cut short or
// points outside itself, which must read as "shown as stored" without reading past the bytes given.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture_makers.h"
#include "platform/exif_orientation.h"

namespace {

using fixtures::Bytes;
using fixtures::exifTiff;

// The bytes in a buffer of exactly their size, so that AddressSanitizer sees a read past the end.
uint8_t readExact(const Bytes& bytes) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return readExifOrientation(exact.get(), bytes.size());
}

TEST(ExifOrientation, EveryValueInBothByteOrders) {
    for (const bool big : {false, true}) {
        for (uint16_t value = 0; value <= 10; ++value) {
            for (const uint16_t entries : {1, 5}) {
                SCOPED_TRACE((big ? "MM " : "II ") + std::to_string(value) + " after " + std::to_string(entries - 1));
                const uint8_t expected = value >= 1 && value <= 8 ? static_cast<uint8_t>(value) : 1;
                EXPECT_EQ(readExact(exifTiff(value, big, entries)), expected);
            }
        }
    }
    EXPECT_EQ(readExact(exifTiff(0, true, 4)), 1);  // no orientation tag at all
    EXPECT_EQ(readExifOrientation(nullptr, 0), 1);
}

Bytes changed(Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
    for (const uint8_t v : values) bytes.at(at++) = v;
    return bytes;
}

TEST(ExifOrientation, DamagedDataReadsAsStored) {
    const Bytes good = exifTiff(6, true);  // MM, 42, directory at 8: count, one entry of 12 bytes
    ASSERT_EQ(readExact(good), 6);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", Bytes(good.begin(), good.begin() + 8)},
        {"entry cut short", Bytes(good.begin(), good.begin() + 21)},
        {"mixed byte order mark", changed(good, 0, {'M', 'I'})},
        {"not 42", changed(good, 2, {0, 43})},
        {"directory past the end", changed(good, 4, {0, 0, 0, 200})},
        {"directory at the last byte", changed(good, 4, {0, 0, 0, uint8_t(good.size() - 1)})},
        {"directory offset near 2^32", changed(good, 4, {0xFF, 0xFF, 0xFF, 0xFA})},
        {"more entries than bytes", changed(Bytes(good.begin(), good.begin() + 10), 8, {0xFF, 0xFF})},
        {"not a short", changed(good, 12, {0, 4})},
        {"count 0", changed(good, 14, {0, 0, 0, 0})},
        {"value in the low half", changed(good, 18, {0, 0, 0, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readExact(c.bytes), 1);
    }
    // The tag found behind a count that claims more entries than there are.
    EXPECT_EQ(readExact(changed(good, 8, {0x7F, 0xFF})), 6);
}

}  // namespace
