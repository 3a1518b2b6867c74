// The file as the decoders read it: one piece at a time in the request's buffer, as the supplier hands
// it over.
#pragma once

#include <cstdint>

#include "platform/image_types.h"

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
