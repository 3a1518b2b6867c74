/*
 * Turns a picture file into an Image: the puzzle keeps full upright pixels, the catalogue only a
 * thumbnail. decodePicture picks the route by path. BMP files of 8, 16 or 24 bits are read
 * directly; other files go through the image decoder, which pulls the FileStream through
 * supplyImageData into a 2048-byte buffer. Puzzle decoding lets the decoder reduce oversize
 * pictures by puzzleScalePercent, applies the decoded orientation and ends in finishPicture, which
 * turns landscape pictures upright. Catalogue decoding of non-BMP files feeds rows into
 * ThumbnailSink, so the full picture is never allocated.
 */
#include "gfx/picture_decoding.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "gfx/bmp_pixels.h"
#include "gfx/display.h"
#include "gfx/picture_orientation.h"
#include "platform/exif_orientation.h"
#include "platform/file_stream.h"
#include "platform/image_decoder.h"

namespace {

// Size of the stack buffer through which each decode request reads the file.
constexpr uint32_t kDecodePieceBytes = 2048;

// Takes over an upright picture: the puzzle keeps its pixels, the catalogue only their thumbnail.
void finishPicture(Image& picture, std::unique_ptr<uint16_t[]> pixels, uint32_t width, uint32_t height, PictureUse use,
                   PixelFormat format) {
    // The old buffers go first, and the new block takes its unturned size, so that turnToPortrait
    // can see whether it is wider than tall.
    picture.dropBuffers();
    picture.pixels = std::move(pixels);
    picture.setSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    // Because the turn comes first, catalogue thumbnails sample the upright picture.
    turnToPortrait(picture);
    if (use == PictureUse::Catalogue) {
        makeThumbnail(picture, kThumbnailHeight, kThumbnailWidth, format);
        // The catalogue keeps only the thumbnail, while the Image keeps the upright size.
        picture.pixels.reset();
    }
}

void readBmp16Rows(FileStream& stream, uint16_t* pixels, uint32_t width, uint32_t height) {
    uint8_t padding[2];
    for (uint32_t i = 0; i < height; ++i) {
        // BMP rows are stored bottom-up: with height 3, the first stored row fills frame row 2 and
        // the last fills row 0.
        readLE16Pixels(stream, pixels + static_cast<size_t>(height - 1 - i) * width, width);
        // An odd width leaves a row of 2w bytes two bytes short of a whole 4-byte word, so two
        // padding bytes are skipped.
        if (width % 2 != 0) stream.read(padding, 2);
    }
}

// A request that reads the open stream from its start through the caller's 2048-byte buffer.
ImageDecodeRequest streamRequest(FileStream& stream, uint8_t (&buffer)[kDecodePieceBytes]) {
    ImageDecodeRequest request;
    request.buffer = buffer;
    request.bufferSize = kDecodePieceBytes;
    request.supply = supplyImageData;
    // The stream comes back to supplyImageData as its user pointer. In every caller here the
    // stream and the buffer live on the caller's stack for the whole decode.
    request.user = &stream;
    return request;
}

uint32_t puzzlePercentOfSize(uint32_t width, uint32_t height) {
    // Adapts the decoder's unsigned sizes to puzzleScalePercent's signed arguments.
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
        // An empty picture gives a plan with no column or row entries; callers check the size
        // before indexing.
        if (width == 0 || height == 0) return;
        const float sx = pictureWidth == width ? 1.0f : static_cast<float>(pictureWidth) / static_cast<float>(width);
        const float sy =
            pictureHeight == height ? 1.0f : static_cast<float>(pictureHeight) / static_cast<float>(height);
        // The smaller ratio fills the tighter side and crops the other from the top-left. Example
        // with a 60 x 80 limit: a 100 x 400 picture gives sx 1.67 and sy 5, so the step is 1.67.
        // The 60 columns then span the whole width, but the 80 rows cover only the top 133 rows.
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
// picture itself is never held. The thumbnail samples the picture as it will stand: shown in its Exif
// orientation, then turned upright when it is wider than tall (upright pixel (u, v) is shown pixel
// (shown width - 1 - v, u)). Each sample is taken when its stored row arrives.
struct ThumbnailSink {
    struct Sample {
        uint32_t row;     // of the stored picture
        uint32_t column;
        size_t pixel;  // in the thumbnail
    };
    uint16_t uprightWidth = 0;
    uint16_t uprightHeight = 0;
    std::optional<ThumbnailPlan> plan;
    std::unique_ptr<uint16_t[]> thumbnail;
    std::vector<Sample> samples;  // by stored row
    size_t nextSample = 0;

    void planSamples(uint32_t width, uint32_t height, uint8_t orientation) {
        const bool swaps = orientationSwapsSides(orientation);
        // Orientations that swap sides make the shown picture height x width.
        const uint32_t shownWidth = swaps ? height : width, shownHeight = swaps ? width : height;
        // A shown picture wider than tall is treated as turned, mirroring the rule of
        // turnToPortrait, so the thumbnail matches the upright picture.
        const bool turned = shownWidth > shownHeight;
        uprightWidth = static_cast<uint16_t>(turned ? shownHeight : shownWidth);
        uprightHeight = static_cast<uint16_t>(turned ? shownWidth : shownHeight);
        plan.emplace(uprightWidth, uprightHeight, kThumbnailHeight, kThumbnailWidth);
        const size_t count = static_cast<size_t>(plan->width) * plan->height;
        if (count == 0) return;
        // The block is zero-initialised, so thumbnail pixels that get no sample stay 0.
        thumbnail = std::make_unique<uint16_t[]>(count);
        samples.reserve(count);
        for (size_t i = 0; i < plan->height; ++i) {
            for (size_t j = 0; j < plan->width; ++j) {
                if (plan->rows[i] < 0 || plan->columns[j] < 0) continue;
                const uint32_t u = static_cast<uint32_t>(plan->columns[j]), v = static_cast<uint32_t>(plan->rows[i]);
                // Each upright sample (u, v) is traced back through the quarter turn and then
                // through storedPoint, to the pixel the decoder will deliver.
                const StoredPoint p = turned ? storedPoint(orientation, width, height, shownWidth - 1 - v, u)
                                             : storedPoint(orientation, width, height, u, v);
                // The StoredPoint's y is the stored row and its x the column.
                samples.push_back(Sample{p.y, p.x, i * plan->width + j});
            }
        }
        // Sorting by stored row lets row() consume the samples with one cursor; the stable sort
        // keeps thumbnail order among the samples of one row.
        std::stable_sort(samples.begin(), samples.end(),
                         [](const Sample& a, const Sample& b) { return a.row < b.row; });
    }

    static bool start(void* user, uint32_t width, uint32_t height, uint8_t orientation) {
        // Sizes above 65,535 do not fit the 16-bit upright-size and plan fields, so the picture is
        // refused.
        if (width > 0xFFFF || height > 0xFFFF) return false;
        static_cast<ThumbnailSink*>(user)->planSamples(width, height, orientation);
        return true;
    }

    static void row(void* user, uint32_t y, const uint8_t* rgb) {
        ThumbnailSink& sink = *static_cast<ThumbnailSink*>(user);
        // The cursor advances only while the next sample belongs to row y, so rows must arrive in
        // increasing order; a row with no samples takes nothing.
        for (; sink.nextSample < sink.samples.size() && sink.samples[sink.nextSample].row == y; ++sink.nextSample) {
            const Sample& s = sink.samples[sink.nextSample];
            // The row holds 3 bytes per pixel, passed to colourFromRgb in stored order.
            const uint8_t* p = rgb + static_cast<size_t>(s.column) * 3;
            sink.thumbnail[s.pixel] = colourFromRgb(p[0], p[1], p[2]);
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
    // A failed decode leaves the picture untouched.
    if (!decodeImageRows(request, rows)) return false;
    picture.dropBuffers();
    // The upright size is kept even though no pixels are, so the entry still has its layout size.
    picture.setSize(sink.uprightWidth, sink.uprightHeight);
    picture.thumbWidth = sink.plan->width;
    picture.thumbHeight = sink.plan->height;
    picture.thumbnail = std::move(sink.thumbnail);
    // A null thumbnail means the plan was empty, and the size fields are zeroed to match.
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
    // At the end of the file the answer is 0. A request is clamped to what remains, and a failed
    // read also answers 0.
    if (stream.remaining == 0) return 0;
    const uint32_t piece = count < stream.remaining ? count : stream.remaining;
    const int32_t got = stream.read(buffer, static_cast<int32_t>(piece));
    return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t puzzleScalePercent(int32_t width, int32_t height) {
    // Pictures within 320 x 320 whose sides sum to at most 560 are kept whole: 320 x 240 fits, 300
    // x 300 does not.
    if (width + height <= 560 && height <= 320 && width <= 320) return 100;
    const int32_t longer = width > height ? width : height;
    const int32_t shorter = width > height ? height : width;
    const float a = static_cast<float>(longer) * (1.0f / 320.0f);
    const float b = static_cast<float>(shorter) * (1.0f / 240.0f);
    const float r = a > b ? a : b;
    // The larger of longer / 320 and shorter / 240, plus 0.5, divides 100. 640 x 480 gives 2, so
    // 100 / 2.5 = 40 %; 300 x 300 gives 1.25, so 100 / 1.75 = 57 %.
    return static_cast<uint32_t>(100.0f / (r + 0.5f));
}

// Matches ".bmp" anywhere in the path, case-sensitively, so "x.bmpa" also takes the BMP route.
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
    // Unlike the asset readers, this route demands the BM signature.
    if (!readBitmapHeader(stream, header) || !header.signatureBM) return false;
    const uint32_t w = header.width, h = header.height;
    uint64_t rowBytes = 0;
    switch (header.bitCount) {
        // 8-bit rows round up to whole 4-byte words: width 5 needs 8 bytes.
        case 8: rowBytes = (w + 3u) & ~3u; break;
        case 16: rowBytes = 2u * w + (w % 2 ? 2u : 0u); break;
        // w % 4 is exactly the padding 3w needs: width 5 gives 15 + 1 = 16 bytes, width 4 gives
        // 12.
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
        // Only the 16-bit and 24-bit readers rely on this seek; the 8-bit reader is given the
        // pixel offset itself.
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
    // Catalogue entries decode rows straight into a thumbnail. A file that cannot be opened or
    // decoded still returns true, with the picture left unchanged.
    if (use == PictureUse::Catalogue) {
        // The catalogue keeps an entry it cannot show.
        if (opened) decodeThumbnail(stream, picture, format);
        return true;
    }
    DecodedBitmap bitmap;
    // The decoder may reduce the picture through choosePercent, so the sizes used below are those
    // the decoded bitmap reports.
    if (!opened || !decodeStream(stream, bitmap)) return false;
    std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[static_cast<size_t>(bitmap.width) * bitmap.height]);
    if (pixels == nullptr) return false;
    convertBgrRows(bitmap.bits.get(), pixels.get(), bitmap.width, bitmap.height);
    uint32_t w = bitmap.width, h = bitmap.height;
    const uint8_t orientation = bitmap.orientation;
    // Freeing the decoded bitmap first means it and the oriented copy are never held together.
    bitmap.freeMemory();
    if (orientation != kOrientationAsStored) {
        // orientPixels returns a new block, and the old one is freed when pixels is reassigned.
        pixels = orientPixels(pixels.get(), w, h, orientation);
        if (pixels == nullptr) return false;
    }
    finishPicture(picture, std::move(pixels), w, h, use, format);
    return true;
}

PictureHeader readPictureHeader(const std::string& path) {
    PictureHeader picture;
    FileStream stream;
    // A file that cannot be opened gives a default PictureHeader.
    if (!stream.openRead(path, true)) return picture;
    uint8_t buffer[kDecodePieceBytes] = {};
    const ImageDecodeRequest request = streamRequest(stream, buffer);
    ImageHeader header;
    // The remaining fields are filled from the header either way.
    picture.problem = readImageHeader(request, header);
    // Width and height are reported as shown, swapped for orientations that turn the picture.
    const bool swaps = orientationSwapsSides(header.orientation);
    picture.width = swaps ? header.height : header.width;
    picture.height = swaps ? header.width : header.height;
    picture.pixelLimit = imagePixelLimit(request, header);
    picture.heldWhole = header.heldWhole;
    return picture;
}

bool readBmpSize(const std::string& path, int32_t& width, int32_t& height) {
    FileStream stream;
    BitmapHeader header;
    if (!stream.openRead(path, true) || !readBitmapHeader(stream, header)) return false;
    // The values come back as stored, so a negative height, as in a top-down BMP, stays negative.
    width = header.storedWidth;
    height = header.storedHeight;
    return true;
}

PictureSize puzzlePictureSize(uint32_t width, uint32_t height) {
    const uint32_t percent = puzzleScalePercent(static_cast<int32_t>(width), static_cast<int32_t>(height));
    // Example: 640 x 480 asks for 40 %, and both sides come from scaledImageSize at that percent.
    if (percent > 0) return {scaledImageSize(width, percent), scaledImageSize(height, percent)};
    // A side over 31,840 asks for less than 1 %: the size at the exact reduction it stands for.
    const float a = static_cast<float>(width > height ? width : height) * (1.0f / 320.0f);
    const float b = static_cast<float>(width > height ? height : width) * (1.0f / 240.0f);
    // This is the same divisor as puzzleScalePercent, without rounding to whole percents: a 40,000
    // x 100 picture gives 125.5, hence 318 x 0.
    const float divisor = (a > b ? a : b) + 0.5f;
    return {static_cast<uint32_t>(static_cast<float>(width) / divisor),
            static_cast<uint32_t>(static_cast<float>(height) / divisor)};
}

bool makeThumbnail(Image& image, uint16_t maxHeight, uint16_t maxWidth, PixelFormat format) {
    // A zero limit leaves the image and any old thumbnail as they are.
    if (maxHeight == 0 || maxWidth == 0) return true;
    const ThumbnailPlan plan(image.width, image.height, maxHeight, maxWidth);
    const uint16_t tw = plan.width, th = plan.height;
    image.thumbnail.reset();
    image.thumbWidth = tw;
    image.thumbHeight = th;
    // An empty image ends with a null thumbnail and a 0 x 0 size.
    if (tw == 0 || th == 0) return true;
    image.thumbnail = std::make_unique<uint16_t[]>(static_cast<size_t>(tw) * th);
    // Without pixels, the thumbnail stays zero-filled but is still converted and kept.
    if (image.pixels != nullptr) {
        for (uint32_t i = 0; i < th; ++i) {
            if (plan.rows[i] < 0) continue;
            // Rows marked -1 are skipped and stay 0.
            const uint16_t* row = image.pixels.get() + static_cast<size_t>(plan.rows[i]) * image.width;
            for (uint32_t j = 0; j < tw; ++j) {
                if (plan.columns[j] >= 0) image.thumbnail[static_cast<size_t>(i) * tw + j] = row[plan.columns[j]];
            }
        }
    }
    convertForFormat(image.thumbnail.get(), static_cast<uint32_t>(tw) * th, format);
    return true;
}
