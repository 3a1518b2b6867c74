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

// The rounded percentage of a size, at least 1: the size a decoded picture has at that scale.
uint32_t scaledImageSize(uint32_t size, uint32_t percent);

// Decodes the whole file. The result is round(size x scalePercent / 100) in each direction (at least
// 1): JPEG decodes at the smallest DCT scale M/8 at or above the request and an area average reduces
// the rest; PNG decodes in full and is averaged. False, with `out` empty, for a file that is neither
// JPEG nor PNG, is damaged or truncated, uses a variant the decoder does not handle, whose picture is
// over the pixel limit (imagePixelLimit) or kMaxImageSide, or whose decoded size exceeds the request's
// largest width, height or pixel count. The Exif orientation is reported, not applied.
bool decodeImage(const ImageDecodeRequest& request, DecodedBitmap& out);

// Receives a picture decoded at 100 % one row at a time, top-down, 3 bytes per pixel in the order red,
// green, blue, as stored. `start` tells the size and the Exif orientation before the first row and may
// refuse the picture.
struct ImageRowSink {
    bool (*start)(void* user, uint32_t width, uint32_t height, uint8_t orientation) = nullptr;
    void (*row)(void* user, uint32_t y, const uint8_t* rgb) = nullptr;
    void* user = nullptr;
};

// Decodes the whole file at 100 % into the sink without holding the picture: JPEG rows go out as they
// are decoded. False for the same files as decodeImage, or when `start` refuses; rows may have been
// delivered before a damaged file is noticed.
bool decodeImageRows(const ImageDecodeRequest& request, const ImageRowSink& sink);

// The most pixels a picture with this header may hold under the request.
uint64_t imagePixelLimit(const ImageDecodeRequest& request, const ImageHeader& header);

// Reads only as much of the file as it takes to learn its header, and says whether the decoder would
// refuse the picture for its size. A JPEG too large for libjpeg-turbo still tells its size.
ImageProblem readImageHeader(const ImageDecodeRequest& request, ImageHeader& header);
