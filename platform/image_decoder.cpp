#include "platform/image_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void DecodedBitmap::release() {
    delete[] bits;
    bits = nullptr;
    width = 0;
    height = 0;
}

uint32_t scaledImageSize(uint32_t size, uint32_t percent) {
    const uint64_t scaled = (static_cast<uint64_t>(size) * percent + 50) / 100;
    if (scaled == 0) return 1;
    return scaled > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(scaled);
}

namespace {

// Progressive files with endless scans and huge coefficient buffers are refused instead of decoded.
constexpr int kMaxJpegScans = 500;
constexpr long kMaxJpegMemory = 512L << 20;
// Ancillary PNG chunks kept at most, and the largest chunk (or decompressed chunk) libpng may allocate.
constexpr png_uint_32 kMaxPngChunks = 128;
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;

// The file as the supplier hands it over, one piece at a time in the caller's buffer.
struct ByteSource {
    const ImageDecodeRequest* request;
    uint32_t length = 0;  // bytes of the current piece
    uint32_t position = 0;

    // Fetches the next piece; false once the file has been delivered.
    bool fill() {
        position = 0;
        length = request->supply(request->buffer, request->bufferSize, request->user);
        if (length > request->bufferSize) length = request->bufferSize;
        return length > 0;
    }
    const uint8_t* data() const { return request->buffer + position; }
    uint32_t available() const { return length - position; }
};

enum class FileKind { Unknown, Jpeg, Png };

FileKind sniff(const ByteSource& source) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const uint8_t* p = source.data();
    if (source.available() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return FileKind::Jpeg;
    if (source.available() >= 8 && std::memcmp(p, kPng, 8) == 0) return FileKind::Png;
    return FileKind::Unknown;
}

// A top-down RGB picture, 3 bytes per pixel, no padding.
struct RgbPicture {
    uint8_t* rgb = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;

    RgbPicture() = default;
    RgbPicture(const RgbPicture&) = delete;
    RgbPicture& operator=(const RgbPicture&) = delete;
    ~RgbPicture() { delete[] rgb; }

    bool allocate(uint32_t w, uint32_t h) {
        delete[] rgb;
        rgb = new (std::nothrow) uint8_t[static_cast<size_t>(w) * h * 3];
        width = w;
        height = h;
        return rgb != nullptr;
    }
};

// Where decoded rows go: into a whole picture, or one at a time to a sink.
struct RowTarget {
    RgbPicture* picture = nullptr;
    const ImageRowSink* sink = nullptr;
    uint32_t percent = 100;  // the scale asked for, or chosen once the size is known
    std::vector<uint8_t> line;

    bool start(uint32_t w, uint32_t h) {
        if (picture != nullptr) return picture->allocate(w, h);
        line.resize(static_cast<size_t>(w) * 3);
        return sink->start == nullptr || sink->start(sink->user, w, h);
    }
    uint8_t* row(uint32_t y) {
        return picture != nullptr ? picture->rgb + static_cast<size_t>(y) * picture->width * 3 : line.data();
    }
    void finishRow(uint32_t y) {
        if (sink != nullptr && sink->row != nullptr) sink->row(sink->user, y, line.data());
    }
};

bool fits(const ImageDecodeRequest& request, uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= request.maxWidth && height <= request.maxHeight &&
           width * height <= request.maxPixels;
}

// --- JPEG --------------------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Corrupt data is reported as a warning and then patched over; a damaged picture counts as one that
// cannot be decoded, so every warning but the harmless ones ends the decode.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM) return;
    jpegFail(cinfo);
}

void jpegSilent(j_common_ptr) {}

void jpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        jpegFail(cinfo);
    }
}

struct JpegSource {
    jpeg_source_mgr manager;
    ByteSource* bytes;
};

void jpegInitSource(j_decompress_ptr) {}
void jpegTermSource(j_decompress_ptr) {}

// A file that ends before the picture does is truncated, not padded with an invented end marker.
boolean jpegFill(j_decompress_ptr cinfo) {
    JpegSource* source = reinterpret_cast<JpegSource*>(cinfo->src);
    if (!source->bytes->fill()) ERREXIT(cinfo, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->bytes->data();
    source->manager.bytes_in_buffer = source->bytes->available();
    return TRUE;
}

void jpegSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& manager = *cinfo->src;
    size_t left = static_cast<size_t>(count);
    while (left > manager.bytes_in_buffer) {
        left -= manager.bytes_in_buffer;
        jpegFill(cinfo);
    }
    manager.next_input_byte += left;
    manager.bytes_in_buffer -= left;
}

// Everything that changes inside the setjmp frame lives here, outside that frame.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegSource source;
    jpeg_progress_mgr progress;
    uint8_t* cmykRow = nullptr;
};

void setUpJpeg(JpegJob& job, ByteSource& bytes) {
    job.cinfo.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jpegFail;
    job.errors.manager.emit_message = jpegMessage;
    job.errors.manager.output_message = jpegSilent;
    jpeg_create_decompress(&job.cinfo);
    job.cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    job.progress.progress_monitor = jpegProgress;
    job.cinfo.progress = &job.progress;
    job.source.manager.init_source = jpegInitSource;
    job.source.manager.fill_input_buffer = jpegFill;
    job.source.manager.skip_input_data = jpegSkip;
    job.source.manager.resync_to_restart = jpeg_resync_to_restart;
    job.source.manager.term_source = jpegTermSource;
    job.source.manager.next_input_byte = bytes.data();
    job.source.manager.bytes_in_buffer = bytes.available();
    job.source.bytes = &bytes;
    job.cinfo.src = &job.source.manager;
}

// Adobe writes CMYK inverted (0 is full ink); other writers store plain ink amounts.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb, uint32_t width, bool inverted) {
    for (uint32_t i = 0; i < width; ++i, cmyk += 4, rgb += 3) {
        const uint32_t k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = inverted ? cmyk[c] : 255u - cmyk[c];
            rgb[c] = static_cast<uint8_t>((v * k + 127) / 255);
        }
    }
}

bool runJpeg(JpegJob& job, const ImageDecodeRequest& request, RowTarget* target, uint32_t& width,
             uint32_t& height) {
    if (setjmp(job.errors.jump) != 0) return false;
    jpeg_read_header(&job.cinfo, TRUE);
    width = job.cinfo.image_width;
    height = job.cinfo.image_height;
    if (target == nullptr) return true;

    if (request.choosePercent != nullptr) {
        if (!fits(request, width, height)) return false;
        target->percent = request.choosePercent(width, height);
        if (target->percent == 0) return false;
    }
    const uint32_t percent = target->sink != nullptr ? 100 : target->percent;
    const uint32_t m = (8 * percent + 99) / 100;
    job.cinfo.scale_num = m < 1 ? 1 : m > 16 ? 16 : m;
    job.cinfo.scale_denom = 8;
    const bool cmyk = job.cinfo.num_components == 4;
    job.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&job.cinfo);
    if (!fits(request, job.cinfo.output_width, job.cinfo.output_height)) return false;
    const uint32_t outWidth = job.cinfo.output_width;
    if (!target->start(outWidth, job.cinfo.output_height)) return false;
    if (cmyk) {
        job.cmykRow = new (std::nothrow) uint8_t[static_cast<size_t>(outWidth) * 4];
        if (job.cmykRow == nullptr) return false;
    }
    jpeg_start_decompress(&job.cinfo);
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        const uint32_t y = job.cinfo.output_scanline;
        uint8_t* row = target->row(y);
        JSAMPROW destination = cmyk ? job.cmykRow : row;
        if (jpeg_read_scanlines(&job.cinfo, &destination, 1) != 1) return false;
        if (cmyk) cmykToRgb(job.cmykRow, row, outWidth, job.cinfo.saw_Adobe_marker);
        target->finishRow(y);
    }
    jpeg_finish_decompress(&job.cinfo);
    return true;
}

bool decodeJpeg(ByteSource& bytes, const ImageDecodeRequest& request, RowTarget* target,
                uint32_t& width, uint32_t& height) {
    JpegJob* job = new (std::nothrow) JpegJob();
    if (job == nullptr) return false;
    setUpJpeg(*job, bytes);
    const bool ok = runJpeg(*job, request, target, width, height);
    jpeg_destroy_decompress(&job->cinfo);
    delete[] job->cmykRow;
    delete job;
    return ok;
}

// --- PNG ---------------------------------------------------------------------------------------------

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

struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

bool runPng(PngJob& job, const ImageDecodeRequest& request, ByteSource& bytes, RgbPicture& picture,
            bool wanted, uint32_t& width, uint32_t& height) {
    if (setjmp(png_jmpbuf(job.png)) != 0) return false;
    png_set_read_fn(job.png, &bytes, pngRead);
    png_set_user_limits(job.png, request.maxWidth, request.maxHeight);
    // Text and suggested palettes are never used, yet libpng would allocate whatever length their chunk
    // header claims before reading a byte of it; other chunks are bounded in size and number.
    static const png_byte kIgnoredChunks[] = {'s', 'P', 'L', 'T', 0, 't', 'E', 'X', 't', 0,
                                              'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};
    png_set_keep_unknown_chunks(job.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, 4);
    png_set_chunk_cache_max(job.png, kMaxPngChunks);
    png_set_chunk_malloc_max(job.png, kMaxPngChunkBytes);
    png_read_info(job.png, job.info);
    width = png_get_image_width(job.png, job.info);
    height = png_get_image_height(job.png, job.info);
    if (!wanted) return true;
    if (!fits(request, width, height)) return false;

    png_set_expand(job.png);
    png_set_strip_16(job.png);
    png_set_strip_alpha(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    if (png_get_rowbytes(job.png, job.info) != static_cast<size_t>(width) * 3) return false;
    if (!picture.allocate(width, height)) return false;
    job.rows = new (std::nothrow) png_bytep[height];
    if (job.rows == nullptr) return false;
    for (uint32_t y = 0; y < height; ++y) job.rows[y] = picture.rgb + static_cast<size_t>(y) * width * 3;
    png_read_image(job.png, job.rows);
    png_read_end(job.png, nullptr);
    return true;
}

// Interlaced files finish their rows only in the last pass, so PNG is always decoded whole and then
// handed to a row sink.
bool decodePng(ByteSource& bytes, const ImageDecodeRequest& request, RowTarget* target,
               uint32_t& width, uint32_t& height) {
    PngJob job;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (job.png == nullptr) return false;
    job.info = png_create_info_struct(job.png);
    RgbPicture whole;
    RgbPicture& picture = target != nullptr && target->picture != nullptr ? *target->picture : whole;
    const bool ok =
        job.info != nullptr && runPng(job, request, bytes, picture, target != nullptr, width, height);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    delete[] job.rows;
    if (!ok || target == nullptr) return ok;
    if (request.choosePercent != nullptr) {
        target->percent = request.choosePercent(width, height);
        if (target->percent == 0) return false;
    }
    if (target->sink == nullptr) return true;
    if (!target->start(width, height)) return false;
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(target->row(y), picture.rgb + static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3);
        target->finishRow(y);
    }
    return true;
}

// --- Area average -----------------------------------------------------------------------------------

// Output sample i covers the source interval [i * from, (i + 1) * from) measured in units of 1 / to;
// every source sample that overlaps it counts with the length of the overlap, so the weights of one
// output sample add up to `from`.
//
// The rounded average (sum + from / 2) / from is taken as a multiplication by a reciprocal rounded up:
// with sums below 2^24 and `from` below 2^16 the error stays under 2^-16 and never changes the quotient.
struct AreaTaps {
    std::vector<uint32_t> first;   // first source sample of each output sample
    std::vector<uint32_t> offset;  // where its weights start in `weights`
    std::vector<uint32_t> weights;
    uint32_t from = 0;
    uint64_t reciprocal = 0;  // ceil(2^40 / from), or 0 when `from` is too large for it

    AreaTaps(uint32_t fromSize, uint32_t to) : first(to), offset(to + 1), from(fromSize) {
        if (from < (1u << 16)) reciprocal = ((uint64_t{1} << 40) + from - 1) / from;
        for (uint32_t i = 0; i < to; ++i) {
            const uint64_t lo = static_cast<uint64_t>(i) * from, hi = lo + from;
            first[i] = static_cast<uint32_t>(lo / to);
            offset[i] = static_cast<uint32_t>(weights.size());
            for (uint64_t k = first[i]; k * to < hi && k < from; ++k) {
                const uint64_t a = k * to > lo ? k * to : lo;
                const uint64_t b = (k + 1) * to < hi ? (k + 1) * to : hi;
                weights.push_back(static_cast<uint32_t>(b - a));
            }
        }
        offset[to] = static_cast<uint32_t>(weights.size());
    }
    uint8_t average(uint64_t sum) const {
        const uint64_t n = sum + from / 2;
        if (reciprocal != 0) return static_cast<uint8_t>((n * reciprocal) >> 40);
        return static_cast<uint8_t>(n / from);
    }
};

// Sums fit 32 bits whenever the reciprocal exists: below 255 x 2^16.
template <class Sum>
void averageAcross(const RgbPicture& picture, const AreaTaps& across, RgbPicture& narrowed) {
    const size_t inRow = static_cast<size_t>(picture.width) * 3, outRow = static_cast<size_t>(narrowed.width) * 3;
    for (uint32_t y = 0; y < picture.height; ++y) {
        const uint8_t* in = picture.rgb + y * inRow;
        uint8_t* row = narrowed.rgb + y * outRow;
        for (uint32_t i = 0; i < narrowed.width; ++i, row += 3) {
            Sum r = 0, g = 0, b = 0;
            const uint8_t* source = in + static_cast<size_t>(across.first[i]) * 3;
            for (uint32_t t = across.offset[i]; t < across.offset[i + 1]; ++t, source += 3) {
                const Sum weight = across.weights[t];
                r += weight * source[0];
                g += weight * source[1];
                b += weight * source[2];
            }
            row[0] = across.average(r);
            row[1] = across.average(g);
            row[2] = across.average(b);
        }
    }
}

// sums[x] += weight * in[x] over a row.
template <class Sum>
void addWeighted(Sum* sums, const uint8_t* in, size_t count, Sum weight) {
    for (size_t x = 0; x < count; ++x) sums[x] += weight * in[x];
}

#if defined(__SSE2__)
// Weights stay below 2^16 wherever 32-bit sums are used, so each product is put together from the low and
// high halves of a 16-bit multiplication.
template <>
void addWeighted<uint32_t>(uint32_t* sums, const uint8_t* in, size_t count, uint32_t weight) {
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(weight));
    const __m128i zero = _mm_setzero_si128();
    size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
        const __m128i lo = _mm_mullo_epi16(v, w), hi = _mm_mulhi_epu16(v, w);
        __m128i* s = reinterpret_cast<__m128i*>(sums + x);
        _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s), _mm_unpacklo_epi16(lo, hi)));
        _mm_storeu_si128(s + 1, _mm_add_epi32(_mm_loadu_si128(s + 1), _mm_unpackhi_epi16(lo, hi)));
    }
    for (; x < count; ++x) sums[x] += weight * in[x];
}
#endif

// Rows of the bitmap come out blue, green, red.
template <class Sum, class RowOf>
void averageDown(const RgbPicture& narrowed, const AreaTaps& down, uint32_t height, RowOf bitmapRow) {
    const size_t outRow = static_cast<size_t>(narrowed.width) * 3;
    std::vector<Sum> sums(outRow);
    for (uint32_t y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), Sum{0});
        uint32_t k = down.first[y];
        for (uint32_t t = down.offset[y]; t < down.offset[y + 1]; ++t, ++k) {
            const uint8_t* in = narrowed.rgb + k * outRow;
            const Sum weight = down.weights[t];
            addWeighted(sums.data(), in, outRow, weight);
        }
        uint8_t* row = bitmapRow(y);
        for (size_t x = 0; x < outRow; x += 3) {
            row[x] = down.average(sums[x + 2]);
            row[x + 1] = down.average(sums[x + 1]);
            row[x + 2] = down.average(sums[x]);
        }
    }
}

// Scales the top-down RGB picture to width x height by area averaging (across, then down) and stores
// it as the bitmap: rows bottom-up, blue, green, red.
bool storeBitmap(const RgbPicture& picture, uint32_t width, uint32_t height, DecodedBitmap& out) {
    out.release();
    const uint32_t rowBytes = width * 3 + width % 4;
    out.bits = new (std::nothrow) uint8_t[static_cast<size_t>(rowBytes) * height];
    if (out.bits == nullptr) return false;
    out.width = width;
    out.height = height;
    const size_t inRow = static_cast<size_t>(picture.width) * 3, outRow = static_cast<size_t>(width) * 3;
    // Every row's pixels are written below; only the padding is cleared here.
    for (uint32_t y = 0; y < height && rowBytes > outRow; ++y)
        std::memset(out.bits + static_cast<size_t>(y) * rowBytes + outRow, 0, rowBytes - outRow);
    auto bitmapRow = [&](uint32_t y) { return out.bits + static_cast<size_t>(height - 1 - y) * rowBytes; };

    if (width == picture.width && height == picture.height) {
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* in = picture.rgb + y * inRow;
            uint8_t* row = bitmapRow(y);
            for (size_t x = 0; x < outRow; x += 3) {
                row[x] = in[x + 2];
                row[x + 1] = in[x + 1];
                row[x + 2] = in[x];
            }
        }
        return true;
    }

    const AreaTaps across(picture.width, width), down(picture.height, height);
    RgbPicture narrowed;
    if (!narrowed.allocate(width, picture.height)) {
        out.release();
        return false;
    }
    if (across.reciprocal != 0) averageAcross<uint32_t>(picture, across, narrowed);
    else averageAcross<uint64_t>(picture, across, narrowed);
    if (down.reciprocal != 0) averageDown<uint32_t>(narrowed, down, height, bitmapRow);
    else averageDown<uint64_t>(narrowed, down, height, bitmapRow);
    return true;
}

bool decodeAny(const ImageDecodeRequest& request, RowTarget* target, uint32_t& width, uint32_t& height) {
    if (request.buffer == nullptr || request.bufferSize == 0 || request.supply == nullptr) return false;
    ByteSource bytes{&request};
    if (!bytes.fill()) return false;
    switch (sniff(bytes)) {
        case FileKind::Jpeg: return decodeJpeg(bytes, request, target, width, height);
        case FileKind::Png: return decodePng(bytes, request, target, width, height);
        case FileKind::Unknown: break;
    }
    return false;
}

}  // namespace

bool decodeImage(const ImageDecodeRequest& request, DecodedBitmap& out) {
    out.release();
    if (request.scalePercent == 0 && request.choosePercent == nullptr) return false;
    RgbPicture picture;
    RowTarget target;
    target.picture = &picture;
    target.percent = request.scalePercent;
    uint32_t width = 0, height = 0;
    if (!decodeAny(request, &target, width, height)) return false;
    const uint32_t outWidth = scaledImageSize(width, target.percent);
    const uint32_t outHeight = scaledImageSize(height, target.percent);
    if (!fits(request, outWidth, outHeight)) return false;
    return storeBitmap(picture, outWidth, outHeight, out);
}

bool decodeImageRows(const ImageDecodeRequest& request, const ImageRowSink& sink) {
    RowTarget target;
    target.sink = &sink;
    uint32_t width = 0, height = 0;
    return decodeAny(request, &target, width, height);
}

bool readImageSize(const ImageDecodeRequest& request, uint32_t& width, uint32_t& height) {
    width = 0;
    height = 0;
    return decodeAny(request, nullptr, width, height);
}
