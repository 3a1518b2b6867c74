#include "gfx/picture_decoding.h"

#include <cstddef>
#include <new>

#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"

namespace {

constexpr uint32_t kDecodePieceBytes = 2048;

// Takes over an upright picture: the puzzle keeps its pixels, the catalogue only their thumbnail.
void finishPicture(Image& picture, uint16_t* pixels, uint32_t width, uint32_t height, PictureUse use) {
    freeImage(picture);
    picture.pixels = pixels;
    picture.setSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    turnToPortrait(picture);
    if (use == PictureUse::Catalogue) {
        makeThumbnail(picture, kThumbnailHeight, kThumbnailWidth);
        delete[] picture.pixels;
        picture.pixels = nullptr;
    }
}

void readBmp16Rows(FileStream& stream, uint16_t* pixels, uint32_t width, uint32_t height) {
    uint8_t padding[2];
    for (uint32_t i = 0; i < height; ++i) {
        readLE16Pixels(stream, pixels + static_cast<size_t>(height - 1 - i) * width, width);
        if (width % 2 != 0) stream.read(padding, 2);
    }
}

// A request that reads the open stream from its start through the caller's 2048-byte buffer.
ImageDecodeRequest streamRequest(FileStream& stream, uint8_t (&buffer)[kDecodePieceBytes]) {
    ImageDecodeRequest request;
    request.buffer = buffer;
    request.bufferSize = kDecodePieceBytes;
    request.supply = supplyImageData;
    request.user = &stream;
    return request;
}

bool decodeStream(FileStream& stream, uint32_t percent, DecodedBitmap& bitmap) {
    uint8_t buffer[kDecodePieceBytes] = {};
    ImageDecodeRequest request = streamRequest(stream, buffer);
    request.scalePercent = percent;
    return decodeImage(request, bitmap);
}

bool sizeOfStream(FileStream& stream, uint32_t& width, uint32_t& height) {
    uint8_t buffer[kDecodePieceBytes] = {};
    const ImageDecodeRequest request = streamRequest(stream, buffer);
    return readImageSize(request, width, height) && width <= request.maxWidth &&
           height <= request.maxHeight;
}

}  // namespace

uint32_t supplyImageData(uint8_t* buffer, uint32_t count, void* user) {
    FileStream& stream = *static_cast<FileStream*>(user);
    if (stream.remaining == 0) return 0;
    const uint32_t piece = count < stream.remaining ? count : stream.remaining;
    const int32_t got = stream.read(buffer, static_cast<int32_t>(piece));
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t puzzleScalePercent(int32_t width, int32_t height) {
    if (width + height <= 560 && height <= 320 && width <= 320) return 100;
    const int32_t longer = width > height ? width : height;
    const int32_t shorter = width > height ? height : width;
    const float a = static_cast<float>(longer) * (1.0f / 320.0f);
    const float b = static_cast<float>(shorter) * (1.0f / 240.0f);
    const float r = a > b ? a : b;
    return static_cast<uint32_t>(100.0f / (r + 0.5f));
}

bool readBmpPicture(Image& picture, const std::string& path, bool isFullPath, PictureUse use) {
    FileStream stream;
    if (!stream.openRead(path, isFullPath)) return false;
    const uint32_t fileSize = stream.remaining;
    BitmapHeader header;
    if (!readBitmapHeader(stream, header) || !header.signatureBM) return false;
    const uint32_t w = header.width, h = header.height;
    uint64_t rowBytes = 0;
    switch (header.bitCount) {
        case 8: rowBytes = (w + 3u) & ~3u; break;
        case 16: rowBytes = 2u * w + (w % 2 ? 2u : 0u); break;
        case 24: rowBytes = 3u * w + w % 4; break;
        default: return false;
    }
    if (w == 0 || h == 0 || !fileHoldsRows(fileSize, header.pixelDataOffset, rowBytes, h, rowBytes)) {
        return false;
    }
    uint16_t* pixels = new (std::nothrow) uint16_t[static_cast<size_t>(w) * h]();
    if (pixels == nullptr) return false;
    if (header.bitCount == 8) {
        // The palette follows the 54 header bytes directly.
        stream.readIndexedPixels(pixels, w, h, header.pixelDataOffset);
    } else if (stream.seek(header.pixelDataOffset)) {
        if (header.bitCount == 24) stream.readRgbPixels(pixels, w, h);
        else readBmp16Rows(stream, pixels, w, h);
    }
    finishPicture(picture, pixels, w, h, use);
    return true;
}

bool decodeWithLibrary(Image& picture, const std::string& path, bool isFullPath, PictureUse use) {
    const bool failed = use == PictureUse::Catalogue;  // the catalogue keeps an entry it cannot show
    FileStream stream;
    if (!stream.openRead(path, isFullPath)) return failed;
    uint32_t percent = 100;
    if (use == PictureUse::Puzzle) {
        // The header tells the size; only a picture over the frame's limits is decoded reduced.
        uint32_t w = 0, h = 0;
        if (!sizeOfStream(stream, w, h)) return false;
        percent = puzzleScalePercent(static_cast<int32_t>(w), static_cast<int32_t>(h));
        if (!stream.openRead(path, isFullPath)) return false;
    }
    DecodedBitmap bitmap;
    if (!decodeStream(stream, percent, bitmap)) return failed;
    uint16_t* pixels = new (std::nothrow) uint16_t[static_cast<size_t>(bitmap.width) * bitmap.height];
    if (pixels == nullptr) return failed;
    convertBgrRows(bitmap.bits, pixels, bitmap.width, bitmap.height);
    const uint32_t w = bitmap.width, h = bitmap.height;
    bitmap.release();
    finishPicture(picture, pixels, w, h, use);
    return true;
}

bool makeThumbnail(Image& image, uint16_t maxHeight, uint16_t maxWidth) {
    if (maxHeight == 0 || maxWidth == 0) return true;
    const uint16_t th = maxHeight < image.height ? maxHeight : image.height;
    const uint16_t tw = maxWidth < image.width ? maxWidth : image.width;
    delete[] image.thumbnail;
    image.thumbnail = nullptr;
    image.thumbWidth = tw;
    image.thumbHeight = th;
    if (tw == 0 || th == 0) return true;
    image.thumbnail = new (std::nothrow) uint16_t[static_cast<size_t>(tw) * th]();
    if (image.thumbnail == nullptr) {
        image.thumbWidth = 0;
        image.thumbHeight = 0;
        return true;
    }
    const float sx = image.width == tw ? 1.0f : static_cast<float>(image.width) / static_cast<float>(tw);
    const float sy = image.height == th ? 1.0f : static_cast<float>(image.height) / static_cast<float>(th);
    const float step = sx < sy ? sx : sy;
    if (image.pixels != nullptr) {
        float fy = 0.0f;
        for (uint32_t i = 0; i < th; ++i, fy += step) {
            float fx = 0.0f;
            for (uint32_t j = 0; j < tw; ++j, fx += step) {
                if (fx < image.width && fy < image.height) {
                    image.thumbnail[static_cast<size_t>(i) * tw + j] =
                        image.pixels[static_cast<size_t>(fy) * image.width + static_cast<size_t>(fx)];
                }
            }
        }
    }
    if (is444) convertTo444(image.thumbnail, static_cast<uint32_t>(tw) * th);
    return true;
}
