#include "gfx/picture_decoding.h"

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "gfx/bmp_pixels.h"
#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"

namespace {

constexpr uint32_t kDecodePieceBytes = 2048;

// Takes over an upright picture: the puzzle keeps its pixels, the catalogue only their thumbnail.
void finishPicture(Image& picture, std::unique_ptr<uint16_t[]> pixels, uint32_t width, uint32_t height, PictureUse use,
                   PixelFormat format) {
    picture.dropBuffers();
    picture.pixels = std::move(pixels);
    picture.setSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    turnToPortrait(picture);
    if (use == PictureUse::Catalogue) {
        makeThumbnail(picture, kThumbnailHeight, kThumbnailWidth, format);
        picture.pixels.reset();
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

uint32_t puzzlePercentOfSize(uint32_t width, uint32_t height) {
    return puzzleScalePercent(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

// Only a picture over the frame's limits is decoded reduced; the header tells its size.
bool decodeStream(FileStream& stream, DecodedBitmap& bitmap) {
    uint8_t buffer[kDecodePieceBytes] = {};
    ImageDecodeRequest request = streamRequest(stream, buffer);
    request.choosePercent = puzzlePercentOfSize;
    return decodeImage(request, bitmap);
}

// Where the thumbnail samples the upright picture: one sample per thumbnail pixel at a step of the
// smaller of the two size ratios, from the top-left corner. Columns and rows are -1 where the sample
// falls outside the picture.
struct ThumbnailPlan {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<int32_t> columns;
    std::vector<int32_t> rows;

    ThumbnailPlan(uint16_t pictureWidth, uint16_t pictureHeight, uint16_t maxHeight, uint16_t maxWidth)
        : width(maxWidth < pictureWidth ? maxWidth : pictureWidth),
          height(maxHeight < pictureHeight ? maxHeight : pictureHeight) {
        if (width == 0 || height == 0) return;
        const float sx = pictureWidth == width ? 1.0f : static_cast<float>(pictureWidth) / static_cast<float>(width);
        const float sy =
            pictureHeight == height ? 1.0f : static_cast<float>(pictureHeight) / static_cast<float>(height);
        const float step = sx < sy ? sx : sy;
        float f = 0.0f;
        for (uint32_t j = 0; j < width; ++j, f += step)
            columns.push_back(f < pictureWidth ? static_cast<int32_t>(f) : -1);
        f = 0.0f;
        for (uint32_t i = 0; i < height; ++i, f += step)
            rows.push_back(f < pictureHeight ? static_cast<int32_t>(f) : -1);
    }
};

// Builds a catalogue thumbnail while the decoder hands over the rows of the picture, so that the
// picture itself is never held. A landscape picture is sampled as it will stand upright: its row r is
// the upright picture's column r, read from the right end.
struct ThumbnailSink {
    uint32_t sourceWidth = 0;
    bool turned = false;
    uint16_t uprightWidth = 0;
    uint16_t uprightHeight = 0;
    std::optional<ThumbnailPlan> plan;
    std::unique_ptr<uint16_t[]> thumbnail;
    size_t nextSample = 0;  // the first thumbnail column (turned) or row (upright) not yet sampled

    static bool start(void* user, uint32_t width, uint32_t height) {
        ThumbnailSink& sink = *static_cast<ThumbnailSink*>(user);
        if (width > 0xFFFF || height > 0xFFFF) return false;
        sink.sourceWidth = width;
        sink.turned = width > height;
        sink.uprightWidth = static_cast<uint16_t>(sink.turned ? height : width);
        sink.uprightHeight = static_cast<uint16_t>(sink.turned ? width : height);
        sink.plan.emplace(sink.uprightWidth, sink.uprightHeight, kThumbnailHeight, kThumbnailWidth);
        const size_t count = static_cast<size_t>(sink.plan->width) * sink.plan->height;
        if (count > 0) sink.thumbnail = std::make_unique<uint16_t[]>(count);
        return true;
    }

    static void row(void* user, uint32_t y, const uint8_t* rgb) {
        ThumbnailSink& sink = *static_cast<ThumbnailSink*>(user);
        if (sink.thumbnail == nullptr) return;
        const ThumbnailPlan& plan = *sink.plan;
        auto colour = [rgb](size_t x) { return colourFromRgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]); };
        if (sink.turned) {
            for (; sink.nextSample < plan.width && plan.columns[sink.nextSample] <= static_cast<int32_t>(y) &&
                   plan.columns[sink.nextSample] >= 0;
                 ++sink.nextSample) {
                if (plan.columns[sink.nextSample] != static_cast<int32_t>(y)) continue;
                for (size_t i = 0; i < plan.height; ++i) {
                    if (plan.rows[i] < 0) continue;
                    sink.thumbnail[i * plan.width + sink.nextSample] = colour(sink.sourceWidth - 1 - plan.rows[i]);
                }
            }
            return;
        }
        for (; sink.nextSample < plan.height && plan.rows[sink.nextSample] <= static_cast<int32_t>(y) &&
               plan.rows[sink.nextSample] >= 0;
             ++sink.nextSample) {
            if (plan.rows[sink.nextSample] != static_cast<int32_t>(y)) continue;
            uint16_t* out = sink.thumbnail.get() + sink.nextSample * plan.width;
            for (size_t j = 0; j < plan.width; ++j) {
                if (plan.columns[j] >= 0) out[j] = colour(static_cast<size_t>(plan.columns[j]));
            }
        }
    }
};

bool decodeThumbnail(FileStream& stream, Image& picture, PixelFormat format) {
    uint8_t buffer[kDecodePieceBytes] = {};
    ImageDecodeRequest request = streamRequest(stream, buffer);
    ThumbnailSink sink;
    ImageRowSink rows;
    rows.start = ThumbnailSink::start;
    rows.row = ThumbnailSink::row;
    rows.user = &sink;
    if (!decodeImageRows(request, rows)) return false;
    picture.dropBuffers();
    picture.setSize(sink.uprightWidth, sink.uprightHeight);
    picture.thumbWidth = sink.plan->width;
    picture.thumbHeight = sink.plan->height;
    picture.thumbnail = std::move(sink.thumbnail);
    if (picture.thumbnail == nullptr) {
        picture.thumbWidth = 0;
        picture.thumbHeight = 0;
    } else {
        convertForFormat(picture.thumbnail.get(), static_cast<uint32_t>(picture.thumbWidth) * picture.thumbHeight,
                         format);
    }
    return true;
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

bool isBmpPath(const std::string& path) { return path.find(".bmp") != std::string::npos; }

bool decodePicture(Image& picture, const std::string& path, bool isFullPath, PictureUse use, PixelFormat format) {
    if (isBmpPath(path)) return readBmpPicture(picture, path, isFullPath, use, format);
    return decodeWithLibrary(picture, path, isFullPath, use, format);
}

bool readBmpPicture(Image& picture, const std::string& path, bool isFullPath, PictureUse use,
                    PixelFormat format) {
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
    std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[static_cast<size_t>(w) * h]());
    if (pixels == nullptr) return false;
    if (header.bitCount == 8) {
        // The palette follows the 54 header bytes directly.
        readBmpIndexedPixels(stream, pixels.get(), w, h, header.pixelDataOffset);
    } else if (stream.seek(header.pixelDataOffset)) {
        if (header.bitCount == 24) readBmpRgbPixels(stream, pixels.get(), w, h);
        else readBmp16Rows(stream, pixels.get(), w, h);
    }
    finishPicture(picture, std::move(pixels), w, h, use, format);
    return true;
}

bool decodeWithLibrary(Image& picture, const std::string& path, bool isFullPath, PictureUse use,
                       PixelFormat format) {
    FileStream stream;
    const bool opened = stream.openRead(path, isFullPath);
    if (use == PictureUse::Catalogue) {
        // The catalogue keeps an entry it cannot show.
        if (opened) decodeThumbnail(stream, picture, format);
        return true;
    }
    DecodedBitmap bitmap;
    if (!opened || !decodeStream(stream, bitmap)) return false;
    std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[static_cast<size_t>(bitmap.width) * bitmap.height]);
    if (pixels == nullptr) return false;
    convertBgrRows(bitmap.bits.get(), pixels.get(), bitmap.width, bitmap.height);
    const uint32_t w = bitmap.width, h = bitmap.height;
    bitmap.release();
    finishPicture(picture, std::move(pixels), w, h, use, format);
    return true;
}

bool readPictureSize(const std::string& path, uint32_t& width, uint32_t& height) {
    width = 0;
    height = 0;
    FileStream stream;
    if (!stream.openRead(path, true)) return false;
    uint8_t buffer[kDecodePieceBytes] = {};
    return readImageSize(streamRequest(stream, buffer), width, height);
}

bool makeThumbnail(Image& image, uint16_t maxHeight, uint16_t maxWidth, PixelFormat format) {
    if (maxHeight == 0 || maxWidth == 0) return true;
    const ThumbnailPlan plan(image.width, image.height, maxHeight, maxWidth);
    const uint16_t tw = plan.width, th = plan.height;
    image.thumbnail.reset();
    image.thumbWidth = tw;
    image.thumbHeight = th;
    if (tw == 0 || th == 0) return true;
    image.thumbnail = std::make_unique<uint16_t[]>(static_cast<size_t>(tw) * th);
    if (image.pixels != nullptr) {
        for (uint32_t i = 0; i < th; ++i) {
            if (plan.rows[i] < 0) continue;
            const uint16_t* row = image.pixels.get() + static_cast<size_t>(plan.rows[i]) * image.width;
            for (uint32_t j = 0; j < tw; ++j) {
                if (plan.columns[j] >= 0) image.thumbnail[static_cast<size_t>(i) * tw + j] = row[plan.columns[j]];
            }
        }
    }
    convertForFormat(image.thumbnail.get(), static_cast<uint32_t>(tw) * th, format);
    return true;
}
