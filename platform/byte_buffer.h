// Little-endian records built in memory, and read back with every size checked against the bytes left:
// a short or damaged record makes the reader fail instead of reading past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct ByteWriter {
    std::vector<uint8_t> bytes;

    void put8(uint8_t v) { bytes.push_back(v); }
    void put16(uint16_t v) {
        put8(static_cast<uint8_t>(v));
        put8(static_cast<uint8_t>(v >> 8));
    }
    void put32(uint32_t v) {
        put16(static_cast<uint16_t>(v));
        put16(static_cast<uint16_t>(v >> 16));
    }
    void putFloat(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put32(bits);
    }
};

struct ByteReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    bool ok = true;  // false once a read asked for more than was left; every later read gives 0

    ByteReader(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}

    size_t left() const { return size - offset; }
    bool take(size_t count) {
        if (!ok || count > left()) {
            ok = false;
            return false;
        }
        offset += count;
        return true;
    }
    uint8_t get8() { return take(1) ? data[offset - 1] : 0; }
    uint16_t get16() {
        if (!take(2)) return 0;
        return static_cast<uint16_t>(data[offset - 2] | (data[offset - 1] << 8));
    }
    uint32_t get32() {
        if (!take(4)) return 0;
        const uint8_t* p = data + offset - 4;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    float getFloat() {
        const uint32_t bits = get32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
};
