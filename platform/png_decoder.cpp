// PNG through libpng. The rows of a plain PNG go to the target one at a time as they are decoded; an
// interlaced one finishes its rows only in the last pass, so it is decoded whole first.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <png.h>

#include "platform/exif_orientation.h"
#include "platform/png_decoder.h"

namespace {

// Ancillary chunks kept at most, and the largest chunk (or decompressed chunk) libpng may allocate.
constexpr png_uint_32 kMaxPngChunks = 128;
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;

[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep destination, size_t count) {
    ByteSource* bytes = static_cast<ByteSource*>(png_get_io_ptr(png));
    while (count > 0) {
        if (bytes->available() == 0 && !bytes->fill()) png_error(png, "The file ends inside the picture.");
        const size_t piece = count < bytes->available() ? count : bytes->available();
        std::memcpy(destination, bytes->data(), piece);
        bytes->position += static_cast<uint32_t>(piece);
        destination += piece;
        count -= piece;
    }
}

// Everything that changes inside the setjmp frame lives here, outside that frame.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<uint8_t[]> pixels;  // an interlaced picture, 3 bytes per pixel, top-down
    std::vector<png_bytep> rows;
};

// Reading only the header, any size is reported, so that the caller can say what is wrong with it.
void limitChunks(png_structp png, bool headerOnly) {
    const png_uint_32 side = headerOnly ? PNG_UINT_31_MAX : kMaxImageSide;
    png_set_user_limits(png, side, side);
    // Text and suggested palettes are never used, yet libpng would allocate whatever length their chunk
    // header claims before reading a byte of it; other chunks are bounded in size and number.
    static const png_byte kIgnoredChunks[] = {'s', 'P', 'L', 'T', 0, 't', 'E', 'X', 't', 0,
                                              'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, 4);
    png_set_chunk_cache_max(png, kMaxPngChunks);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
}

// Every colour type and depth becomes 8-bit three-channel pixels in the order the target wants.
void toThreeChannels(png_structp png, bool bgr) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    if (bgr) png_set_bgr(png);
    png_set_interlace_handling(png);
}

void takeHeader(const PngJob& job, ImageHeader& header) {
    header.width = png_get_image_width(job.png, job.info);
    header.height = png_get_image_height(job.png, job.info);
    header.heldWhole = png_get_interlace_type(job.png, job.info) != PNG_INTERLACE_NONE;
    // Only an eXIf chunk before the pixels counts: the thumbnail is sampled while the rows arrive.
    png_uint_32 size = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(job.png, job.info, &size, &exif) != 0) header.orientation = readExifOrientation(exif, size);
}

bool readInterlaced(PngJob& job, RowTarget& target, uint32_t width, uint32_t height) {
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    job.pixels.reset(new (std::nothrow) uint8_t[rowBytes * height]);
    if (job.pixels == nullptr) return false;
    job.rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) job.rows[y] = job.pixels.get() + y * rowBytes;
    png_read_image(job.png, job.rows.data());
    if (!target.start(width, height)) return false;
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(target.row(), job.rows[y], rowBytes);
        target.finishRow(y);
    }
    return true;
}

bool runPng(PngJob& job, ByteSource& bytes, RowTarget* target, ImageHeader& header) {
    if (setjmp(png_jmpbuf(job.png)) != 0) return false;
    png_set_read_fn(job.png, &bytes, pngRead);
    limitChunks(job.png, target == nullptr);
    png_read_info(job.png, job.info);
    takeHeader(job, header);
    if (target == nullptr) return true;
    if (!target->accept(header)) return false;
    toThreeChannels(job.png, target->wantsBgr());
    png_read_update_info(job.png, job.info);
    const uint32_t width = header.width, height = header.height;
    if (png_get_rowbytes(job.png, job.info) != static_cast<size_t>(width) * 3) return false;
    if (header.heldWhole) {
        if (!readInterlaced(job, *target, width, height)) return false;
    } else {
        if (!target->start(width, height)) return false;
        for (uint32_t y = 0; y < height; ++y) {
            png_read_row(job.png, target->row(), nullptr);
            target->finishRow(y);
        }
    }
    png_read_end(job.png, nullptr);
    return true;
}

}  // namespace

bool decodePng(ByteSource& bytes, RowTarget* target, ImageHeader& header) {
    PngJob job;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (job.png == nullptr) return false;
    job.info = png_create_info_struct(job.png);
    const bool ok = job.info != nullptr && runPng(job, bytes, target, header);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    return ok;
}
