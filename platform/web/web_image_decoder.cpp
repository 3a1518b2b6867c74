// The browser's picture decoder: the page's own decoder (createImageBitmap) turns a JPEG or PNG file into
// pixels, which reach the same row target as on the desktop, so the same area average makes the
// puzzle's size. The picture's size is read from the file's header first, so that a picture beyond the
// request's limits is refused before the browser decodes it.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/jpeg_decoder.h"
#include "platform/png_decoder.h"
#include "platform/web/picture_header.h"

EM_ASYNC_JS(int, tv_decode_start, (const uint8_t* bytes, uint32_t length, uint32_t* size), {
    return await Module.tv.decodeStart(bytes, length, size);
});
EM_JS(void, tv_decode_rows, (uint8_t* rgba, uint32_t firstRow, uint32_t rows), {
    Module.tv.decodeRows(rgba, firstRow, rows);
});
EM_JS(void, tv_decode_end, (), { Module.tv.decodeEnd(); });

namespace {

constexpr uint32_t kStripRows = 32;
// Far beyond any photograph within the pixel limit.
constexpr uint64_t kLargestFile = 256u << 20;

bool readWholeFile(ByteSource& bytes, std::vector<uint8_t>& file) {
    do {
        if (file.size() + bytes.available() > kLargestFile) return false;
        file.insert(file.end(), bytes.data(), bytes.data() + bytes.available());
    } while (bytes.fill());
    return true;
}

// Ends the page's decoding however the rows' delivery ends.
struct BrowserPicture {
    ~BrowserPicture() { tv_decode_end(); }
};

void deliverRows(RowTarget& target, uint32_t width, uint32_t height, std::vector<uint8_t>& strip) {
    const bool bgr = target.wantsBgr();
    for (uint32_t first = 0; first < height; first += kStripRows) {
        const uint32_t rows = height - first < kStripRows ? height - first : kStripRows;
        tv_decode_rows(strip.data(), first, rows);
        for (uint32_t r = 0; r < rows; ++r) {
            const uint8_t* in = strip.data() + static_cast<size_t>(r) * width * 4;
            uint8_t* out = target.row();
            for (uint32_t x = 0; x < width; ++x) {
                out[3 * x] = in[4 * x + (bgr ? 2 : 0)];
                out[3 * x + 1] = in[4 * x + 1];
                out[3 * x + 2] = in[4 * x + (bgr ? 0 : 2)];
            }
            target.finishRow(first + r);
        }
    }
}

// The browser turns a picture by its Exif orientation itself, so the rows arrive upright and the
// header passed on says "as stored"; a quarter turn swaps the sides the header read.
bool decodeInBrowser(ByteSource& bytes, RowTarget* target, ImageHeader& header) {
    std::vector<uint8_t> file;
    if (!readWholeFile(bytes, file) || !readPictureHeader(file.data(), file.size(), header.width, header.height))
        return false;
    if (target == nullptr) return true;
    if (!target->accept(header)) return false;
    uint32_t size[2] = {0, 0};
    BrowserPicture picture;
    if (!tv_decode_start(file.data(), static_cast<uint32_t>(file.size()), size)) return false;
    std::vector<uint8_t>().swap(file);
    // The header and the decoder must agree, or the rows would not fit what the target was told.
    const bool asRead = size[0] == header.width && size[1] == header.height;
    const bool turned = size[0] == header.height && size[1] == header.width;
    if (!asRead && !turned) return false;
    if (turned) {
        header.width = size[0];
        header.height = size[1];
        if (!target->accept(header)) return false;
    }
    if (!target->start(header.width, header.height)) return false;
    std::vector<uint8_t> strip(static_cast<size_t>(header.width) * kStripRows * 4);
    deliverRows(*target, header.width, header.height, strip);
    return true;
}

}  // namespace

bool decodeJpeg(ByteSource& bytes, RowTarget* target, ImageHeader& header) {
    return decodeInBrowser(bytes, target, header);
}

bool decodePng(ByteSource& bytes, RowTarget* target, ImageHeader& header) {
    return decodeInBrowser(bytes, target, header);
}
