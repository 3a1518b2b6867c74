// The decoder's entry points: the file kind is told by its first bytes, and the rows of either decoder
// go to the caller's bitmap or row sink.
#include "platform/image_decoder.h"

#include <cstring>

#include "platform/byte_source.h"
#include "platform/jpeg_decoder.h"
#include "platform/png_decoder.h"
#include "platform/row_target.h"

namespace {

// A file counts as JPEG when it starts with the start-of-image marker and the next marker's 0xFF,
// and as PNG when it starts with the 8-byte PNG signature.
enum class FileKind { Unknown, Jpeg, Png };

// Only the first piece the supplier hands over is looked at. A first piece shorter than 3 bytes,
// or than 8 for PNG, reads as Unknown, however long the file is.
FileKind sniff(const ByteSource& source) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const uint8_t* p = source.data();
    if (source.available() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return FileKind::Jpeg;
    if (source.available() >= 8 && std::memcmp(p, kPng, 8) == 0) return FileKind::Png;
    return FileKind::Unknown;
}

bool decodeAny(const ImageDecodeRequest& request, RowTarget* target, ImageHeader& header) {
    if (request.buffer == nullptr || request.bufferSize == 0 || request.supply == nullptr) return false;
    // The ByteSource stays at position 0 after sniffing, so the decoder reads the signature bytes
    // again rather than skipping them.
    ByteSource bytes{&request};
    // An empty file, where the first supply gives 0, is refused here.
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
    // The bitmap is emptied first, so that a failed call never leaves an earlier picture in `out`.
    out.freeMemory();
    // With a scale of 0 and no chooser there is no size to decode to.
    if (request.scalePercent == 0 && request.choosePercent == nullptr) return false;
    RowTarget target;
    target.request = &request;
    target.bitmap = &out;
    target.percent = request.scalePercent;
    ImageHeader header;
    if (decodeAny(request, &target, header)) return true;
    // The decoder may have allocated or half filled the bitmap before it failed.
    out.freeMemory();
    return false;
}

bool decodeImageRows(const ImageDecodeRequest& request, const ImageRowSink& sink) {
    // The percent stays at 100 and the bitmap stays null, so the RowTarget hands its rows to the
    // sink in red, green, blue order.
    RowTarget target;
    target.request = &request;
    target.sink = &sink;
    ImageHeader header;
    return decodeAny(request, &target, header);
}

ImageProblem readImageHeader(const ImageDecodeRequest& request, ImageHeader& header) {
    // The header is reset, so that a file that cannot be read leaves no values from an earlier
    // call. A JPEG over libjpeg-turbo's side limit still comes back with its size, and
    // imageSizeProblem then calls it TooLarge.
    header = ImageHeader();
    if (!decodeAny(request, nullptr, header)) return ImageProblem::Unreadable;
    return imageSizeProblem(request, header);
}
