// The picture decoder: JPEG (libjpeg-turbo) and PNG (libpng), told apart by the file's first bytes,
// delivering a 24-bit bottom-up bitmap at a scale in percent. The file reaches the decoder in pieces
// through a supplier function, never by name, so both backends share it.
#pragma once

#include <cstdint>
#include <memory>

// A decoded picture: rows bottom-up, 3 bytes per pixel in the order blue, green, red, every row padded
// to a multiple of 4 bytes.
struct DecodedBitmap {
    std::unique_ptr<uint8_t[]> bits;
    uint32_t width = 0;
    uint32_t height = 0;

    // Empties the bitmap, so that its memory can go before its owner does.
    void release() {
        bits.reset();
        width = 0;
        height = 0;
    }
    uint32_t rowBytes() const { return width * 3 + width % 4; }
};

// Fills buffer with up to `count` further bytes of the file; 0 once the file has been delivered.
using ImageDataSupplier = uint32_t (*)(uint8_t* buffer, uint32_t count, void* user);

// No picture the game decodes may hold more pixels than this (some 120 MB of 24-bit pixels).
constexpr uint64_t kMaxImagePixels = 40000000;

struct ImageDecodeRequest {
    uint8_t* buffer = nullptr;  // the caller's buffer that receives the pieces of the file
    uint32_t bufferSize = 0;
    uint32_t scalePercent = 100;
    // When set, the scale is chosen from the picture's full size as soon as the header tells it (the
    // file is read once), and that full size must lie within the largest width and height as well.
    uint32_t (*choosePercent)(uint32_t width, uint32_t height) = nullptr;
    uint32_t maxWidth = 10000;
    uint32_t maxHeight = 10000;
    uint64_t maxPixels = kMaxImagePixels;  // width x height
    ImageDataSupplier supply = nullptr;
    void* user = nullptr;
};

// The rounded percentage of a size, at least 1: the size a decoded picture has at that scale.
uint32_t scaledImageSize(uint32_t size, uint32_t percent);

// Decodes the whole file. The result is round(size x scalePercent / 100) in each direction (at least
// 1): JPEG decodes at the smallest DCT scale M/8 at or above the request and an area average reduces
// the rest; PNG decodes in full and is averaged. False, with `out` empty, for a file that is neither
// JPEG nor PNG, is damaged or truncated, uses a variant the decoder does not handle, or whose full or
// scaled size exceeds the request's largest width, height or pixel count.
bool decodeImage(const ImageDecodeRequest& request, DecodedBitmap& out);

// Receives a picture decoded at 100 % one row at a time, top-down, 3 bytes per pixel in the order red,
// green, blue. `start` tells the size before the first row and may refuse the picture.
struct ImageRowSink {
    bool (*start)(void* user, uint32_t width, uint32_t height) = nullptr;
    void (*row)(void* user, uint32_t y, const uint8_t* rgb) = nullptr;
    void* user = nullptr;
};

// Decodes the whole file at 100 % into the sink without holding the picture: JPEG rows go out as they
// are decoded. False for the same files as decodeImage, or when `start` refuses; rows may have been
// delivered before a damaged file is noticed.
bool decodeImageRows(const ImageDecodeRequest& request, const ImageRowSink& sink);

// Reads only as much of the file as it takes to learn the picture's size at 100 %; no limit applies.
bool readImageSize(const ImageDecodeRequest& request, uint32_t& width, uint32_t& height);
