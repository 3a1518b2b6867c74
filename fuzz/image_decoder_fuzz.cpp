// The JPEG/PNG decoder, fed from memory in 2048-byte pieces, at a scale taken from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/image_decoder.h"

namespace {

struct Memory {
    const uint8_t* data;
    size_t size;
    size_t position;
};

uint32_t supply(uint8_t* buffer, uint32_t count, void* user) {
    Memory& m = *static_cast<Memory*>(user);
    const size_t piece = std::min<size_t>(count, m.size - m.position);
    if (piece > 0) std::memcpy(buffer, m.data + m.position, piece);
    m.position += piece;
    return static_cast<uint32_t>(piece);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    uint8_t buffer[2048];
    Memory memory{data + 1, size - 1, 0};
    ImageDecodeRequest request;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.supply = supply;
    request.user = &memory;
    // Keep the pictures small enough for the fuzzer's memory limit and its time per input.
    request.maxWidth = 2000;
    request.maxHeight = 2000;
    request.maxPixels = 4000000;
    ImageHeader header;
    readImageHeader(request, header);
    memory.position = 0;
    request.scalePercent = 1 + data[0] % 150;
    DecodedBitmap bitmap;
    decodeImage(request, bitmap);
    return 0;
}
