// The decoder's entry points: the file kind is told by its first bytes, and the rows of either decoder
// go to the caller's bitmap or row sink.
#include "platform/image_decoder.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "platform/image_codecs.h"

uint32_t scaledImageSize(uint32_t size, uint32_t percent) {
    const uint64_t scaled = (static_cast<uint64_t>(size) * percent + 50) / 100;
    if (scaled == 0) return 1;
    return scaled > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(scaled);
}

uint64_t imagePixelLimit(const ImageDecodeRequest& request, const ImageHeader& header) {
    const uint64_t kind = header.heldWhole ? kMaxWholeImagePixels : kMaxImagePixels;
    return request.maxPixels < kind ? request.maxPixels : kind;
}

namespace {

ImageProblem sizeProblem(const ImageDecodeRequest& request, const ImageHeader& header) {
    if (header.width == 0 || header.height == 0) return ImageProblem::Unreadable;
    if (header.width > kMaxImageSide || header.height > kMaxImageSide ||
        header.pixels() > imagePixelLimit(request, header))
        return ImageProblem::TooLarge;
    return ImageProblem::None;
}

}  // namespace

bool RowTarget::accept(const ImageHeader& fileHeader) {
    header = fileHeader;
    if (sizeProblem(*request, header) != ImageProblem::None) return false;
    if (request->choosePercent == nullptr) return true;
    percent = request->choosePercent(header.width, header.height);
    return percent != 0;
}

bool RowTarget::start(uint32_t width, uint32_t height) {
    if (sink != nullptr) {
        line.resize(static_cast<size_t>(width) * 3);
        return sink->start == nullptr || sink->start(sink->user, width, height, header.orientation);
    }
    const uint32_t outWidth = scaledImageSize(header.width, percent);
    const uint32_t outHeight = scaledImageSize(header.height, percent);
    if (!fitsRequest(*request, outWidth, outHeight)) return false;
    bitmap->width = outWidth;
    bitmap->height = outHeight;
    bitmap->orientation = header.orientation;
    const size_t rowBytes = bitmap->rowBytes(), pixelBytes = static_cast<size_t>(outWidth) * 3;
    bitmap->bits.reset(new (std::nothrow) uint8_t[rowBytes * outHeight]);
    if (bitmap->bits == nullptr) return false;
    // The area average writes every pixel; only the padding is cleared here.
    for (uint32_t y = 0; y < outHeight && rowBytes > pixelBytes; ++y)
        std::memset(bitmap->bits.get() + y * rowBytes + pixelBytes, 0, rowBytes - pixelBytes);
    average.start(width, height, *bitmap);
    return true;
}

void RowTarget::finishRow(uint32_t y) {
    if (sink == nullptr) average.finishRow();
    else if (sink->row != nullptr) sink->row(sink->user, y, line.data());
}

namespace {

enum class FileKind { Unknown, Jpeg, Png };

FileKind sniff(const ByteSource& source) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const uint8_t* p = source.data();
    if (source.available() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return FileKind::Jpeg;
    if (source.available() >= 8 && std::memcmp(p, kPng, 8) == 0) return FileKind::Png;
    return FileKind::Unknown;
}

bool decodeAny(const ImageDecodeRequest& request, RowTarget* target, ImageHeader& header) {
    if (request.buffer == nullptr || request.bufferSize == 0 || request.supply == nullptr) return false;
    ByteSource bytes{&request};
    if (!bytes.fill()) return false;
    switch (sniff(bytes)) {
        case FileKind::Jpeg: return decodeJpeg(bytes, target, header);
        case FileKind::Png: return decodePng(bytes, target, header);
        case FileKind::Unknown: break;
    }
    return false;
}

}  // namespace

bool decodeImage(const ImageDecodeRequest& request, DecodedBitmap& out) {
    out.freeMemory();
    if (request.scalePercent == 0 && request.choosePercent == nullptr) return false;
    RowTarget target;
    target.request = &request;
    target.bitmap = &out;
    target.percent = request.scalePercent;
    ImageHeader header;
    if (decodeAny(request, &target, header)) return true;
    out.freeMemory();
    return false;
}

bool decodeImageRows(const ImageDecodeRequest& request, const ImageRowSink& sink) {
    RowTarget target;
    target.request = &request;
    target.sink = &sink;
    ImageHeader header;
    return decodeAny(request, &target, header);
}

ImageProblem readImageHeader(const ImageDecodeRequest& request, ImageHeader& header) {
    header = ImageHeader();
    if (!decodeAny(request, nullptr, header)) return ImageProblem::Unreadable;
    return sizeProblem(request, header);
}
