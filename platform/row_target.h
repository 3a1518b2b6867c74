// Where a decoder's rows go, top-down: through the area average into the bitmap (channels blue, green,
// red), or to the caller's row sink at 100 % (red, green, blue). The JPEG and PNG decoders fill it; the
// decoder's entry points set it up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/area_average.h"
#include "platform/image_types.h"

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
