// The picture decoder's records: the request, the header it reads, the decoded bitmap and the row sink,
// and the limits every decoded picture keeps to.
#pragma once

#include <cstdint>
#include <memory>

// A decoded picture: rows bottom-up, 3 bytes per pixel in the order blue, green, red, every row padded
// to a multiple of 4 bytes.
struct DecodedBitmap {
    std::unique_ptr<uint8_t[]> bits;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t orientation = 1;  // the file's Exif orientation, not yet applied to the rows

    // Empties the bitmap, so that its memory can go before its owner does.
    void freeMemory() {
        bits.reset();
        width = 0;
        height = 0;
        orientation = 1;
    }
    uint32_t rowBytes() const { return width * 3 + width % 4; }
};

// Fills buffer with up to `count` further bytes of the file; 0 once the file has been delivered.
using ImageDataSupplier = uint32_t (*)(uint8_t* buffer, uint32_t count, void* user);

// Decoding takes time in proportion to the pixels, so no picture may hold more than this. Its rows pass
// through one at a time, so the memory it takes does not grow with them.
constexpr uint64_t kMaxImagePixels = 200000000;
// A progressive or multi-scan JPEG, or an interlaced PNG, is held whole while it is decoded (some 3 to 8
// bytes a pixel), so it may hold fewer.
constexpr uint64_t kMaxWholeImagePixels = 50000000;
// Neither side of a picture may be longer than this, so that one row of it takes a few megabytes at most.
constexpr uint32_t kMaxImageSide = 1000000;

// What the file's header tells before any pixel is decoded.
struct ImageHeader {
    uint32_t width = 0;  // as stored, before the orientation is applied
    uint32_t height = 0;
    uint8_t orientation = 1;  // Exif orientation 1 to 8, from the data that comes before the pixels
    bool heldWhole = false;   // a progressive or multi-scan JPEG, an interlaced PNG

    uint64_t pixels() const { return static_cast<uint64_t>(width) * height; }
};

// Why a picture cannot be decoded, as far as its header tells.
enum class ImageProblem : uint8_t {
    None,
    Unreadable,  // neither JPEG nor PNG, or its header is damaged
    TooLarge,    // more pixels than the limit for its kind, or a side longer than kMaxImageSide
};

struct ImageDecodeRequest {
    uint8_t* buffer = nullptr;  // the caller's buffer that receives the pieces of the file
    uint32_t bufferSize = 0;
    uint32_t scalePercent = 100;
    // When set, the scale is chosen from the picture's full size as soon as the header tells it (the
    // file is read once).
    uint32_t (*choosePercent)(uint32_t width, uint32_t height) = nullptr;
    uint32_t maxWidth = 10000;  // of the decoded bitmap
    uint32_t maxHeight = 10000;
    // Of the picture in the file and of the decoded bitmap; the limit of the picture's kind may be lower.
    uint64_t maxPixels = kMaxImagePixels;
    ImageDataSupplier supply = nullptr;
    void* user = nullptr;
};

// Receives a picture decoded at 100 % one row at a time, top-down, 3 bytes per pixel in the order red,
// green, blue, as stored. `start` tells the size and the Exif orientation before the first row and may
// refuse the picture.
struct ImageRowSink {
    bool (*start)(void* user, uint32_t width, uint32_t height, uint8_t orientation) = nullptr;
    void (*row)(void* user, uint32_t y, const uint8_t* rgb) = nullptr;
    void* user = nullptr;
};
