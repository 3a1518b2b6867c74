// PNG through libpng. Interlaced files finish their rows only in the last pass, so a PNG is always
// decoded whole and then handed to the target row by row.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <png.h>

#include "platform/image_codecs.h"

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
    std::unique_ptr<uint8_t[]> pixels;  // the whole picture, 3 bytes per pixel, top-down
    std::vector<png_bytep> rows;
};

void limitChunks(png_structp png, const ImageDecodeRequest& request) {
    png_set_user_limits(png, request.maxWidth, request.maxHeight);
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

bool runPng(PngJob& job, const ImageDecodeRequest& request, ByteSource& bytes, RowTarget* target,
            uint32_t& width, uint32_t& height) {
    if (setjmp(png_jmpbuf(job.png)) != 0) return false;
    png_set_read_fn(job.png, &bytes, pngRead);
    limitChunks(job.png, request);
    png_read_info(job.png, job.info);
    width = png_get_image_width(job.png, job.info);
    height = png_get_image_height(job.png, job.info);
    if (target == nullptr) return true;
    if (!fitsRequest(request, width, height)) return false;
    toThreeChannels(job.png, target->wantsBgr());
    png_read_update_info(job.png, job.info);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    if (png_get_rowbytes(job.png, job.info) != rowBytes) return false;
    job.pixels.reset(new (std::nothrow) uint8_t[rowBytes * height]);
    if (job.pixels == nullptr) return false;
    job.rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) job.rows[y] = job.pixels.get() + y * rowBytes;
    png_read_image(job.png, job.rows.data());
    png_read_end(job.png, nullptr);
    return true;
}

}  // namespace

bool decodePng(ByteSource& bytes, const ImageDecodeRequest& request, RowTarget* target, uint32_t& width,
               uint32_t& height) {
    PngJob job;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (job.png == nullptr) return false;
    job.info = png_create_info_struct(job.png);
    const bool ok = job.info != nullptr && runPng(job, request, bytes, target, width, height);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (!ok || target == nullptr) return ok;
    if (!target->choose(width, height) || !target->start(width, height, width, height)) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(target->row(), job.pixels.get() + y * rowBytes, rowBytes);
        target->finishRow(y);
    }
    return true;
}
