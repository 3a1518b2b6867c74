// What the JPEG and PNG decoders share with the decoder's entry points: the file as the supplier hands
// it over, and where the decoded rows go.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/area_average.h"
#include "platform/image_decoder.h"

// The file one piece at a time in the request's buffer.
struct ByteSource {
    const ImageDecodeRequest* request;
    uint32_t length = 0;  // bytes of the current piece
    uint32_t position = 0;

    // Fetches the next piece; false once the file has been delivered.
    bool fill() {
        position = 0;
        length = request->supply(request->buffer, request->bufferSize, request->user);
        if (length > request->bufferSize) length = request->bufferSize;
        return length > 0;
    }
    const uint8_t* data() const { return request->buffer + position; }
    uint32_t available() const { return length - position; }
};

// The decoded bitmap against the request's limits.
inline bool fitsRequest(const ImageDecodeRequest& request, uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= request.maxWidth && height <= request.maxHeight &&
           width * height <= request.maxPixels;
}

// Where decoded rows go, top-down: through the area average into the bitmap (channels blue, green,
// red), or to the caller's row sink at 100 % (red, green, blue).
struct RowTarget {
    const ImageDecodeRequest* request = nullptr;
    DecodedBitmap* bitmap = nullptr;
    const ImageRowSink* sink = nullptr;
    uint32_t percent = 100;  // the scale asked for, or chosen once the size is known
    ImageHeader header;
    AreaAverage average;
    std::vector<uint8_t> line;

    bool wantsBgr() const { return bitmap != nullptr; }
    // The scale the decoder should come close to from above.
    uint32_t decodePercent() const { return sink != nullptr ? 100 : percent; }
    // Takes the header: false when the picture is over the limits of its kind, or the request's scale
    // chooser refuses it.
    bool accept(const ImageHeader& header);
    // The size of the rows the decoder delivers; false when the result would exceed the request's
    // limits, cannot be held, or the sink refuses it.
    bool start(uint32_t width, uint32_t height);
    uint8_t* row() { return sink != nullptr ? line.data() : average.row(); }
    void finishRow(uint32_t y);
};

// Each decodes the file into the target, or only reads its header when `target` is null. The header is
// filled as far as it was read, also when the answer is false.
bool decodeJpeg(ByteSource& bytes, RowTarget* target, ImageHeader& header);
bool decodePng(ByteSource& bytes, RowTarget* target, ImageHeader& header);
