// JPEG through libjpeg-turbo: the DCT scaling M/8 does most of a reduction while decoding, and the
// rows go to the target one at a time.
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/exif_orientation.h"
#include "platform/jpeg_decoder.h"

namespace {

// Progressive files with endless scans and huge coefficient buffers are refused instead of decoded.
constexpr int kMaxJpegScans = 500;
constexpr long kMaxJpegMemory = 512L << 20;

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
    std::vector<uint8_t>* exif;  // the first Exif segment's TIFF data, once one is seen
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

uint8_t nextMarkerByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr& manager = *cinfo->src;
    if (manager.bytes_in_buffer == 0) jpegFill(cinfo);
    --manager.bytes_in_buffer;
    return *manager.next_input_byte++;
}

// An APP1 segment: the first one that holds Exif data is kept (at most 64 KB, the segment's own
// limit); any other is skipped unread.
boolean jpegApp1(j_decompress_ptr cinfo) {
    static const uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    const uint32_t high = nextMarkerByte(cinfo);
    const uint32_t length = high << 8 | nextMarkerByte(cinfo);
    if (length < 2) ERREXIT(cinfo, JERR_BAD_LENGTH);
    uint32_t left = length - 2;
    std::vector<uint8_t>& exif = *reinterpret_cast<JpegSource*>(cinfo->src)->exif;
    if (exif.empty() && left > sizeof kExif) {
        uint8_t prefix[sizeof kExif];
        for (uint8_t& b : prefix) b = nextMarkerByte(cinfo);
        left -= sizeof kExif;
        if (std::memcmp(prefix, kExif, sizeof kExif) == 0) {
            exif.resize(left);
            for (uint8_t& b : exif) b = nextMarkerByte(cinfo);
            left = 0;
        }
    }
    jpegSkip(cinfo, static_cast<long>(left));
    return TRUE;
}

// Everything that changes inside the setjmp frame lives here, outside that frame.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegSource source;
    jpeg_progress_mgr progress;
    std::vector<uint8_t> cmykRow;
    std::vector<uint8_t> exif;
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
    job.source.exif = &job.exif;
    job.cinfo.src = &job.source.manager;
    jpeg_set_marker_processor(&job.cinfo, JPEG_APP0 + 1, jpegApp1);
}

// Adobe writes CMYK inverted (0 is full ink); other writers store plain ink amounts. The three
// channels come out red, green, blue, or reversed.
void cmykToRgb(const uint8_t* cmyk, uint8_t* out, uint32_t width, bool inverted, bool bgr) {
    const int first = bgr ? 2 : 0, step = bgr ? -1 : 1;
    for (uint32_t i = 0; i < width; ++i, cmyk += 4, out += 3) {
        const uint32_t k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = inverted ? cmyk[c] : 255u - cmyk[c];
            out[first + step * c] = static_cast<uint8_t>((v * k + 127) / 255);
        }
    }
}

// The smallest DCT scale M/8 at or above the percentage.
void chooseDctScale(jpeg_decompress_struct& cinfo, uint32_t percent) {
    const uint32_t m = (8 * percent + 99) / 100;
    cinfo.scale_num = m < 1 ? 1 : m > 16 ? 16 : m;
    cinfo.scale_denom = 8;
}

bool readRows(JpegJob& job, RowTarget& target, bool cmyk) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        const uint32_t y = cinfo.output_scanline;
        uint8_t* row = target.row();
        JSAMPROW destination = cmyk ? job.cmykRow.data() : row;
        if (jpeg_read_scanlines(&cinfo, &destination, 1) != 1) return false;
        if (cmyk) cmykToRgb(job.cmykRow.data(), row, cinfo.output_width, cinfo.saw_Adobe_marker, target.wantsBgr());
        target.finishRow(y);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

void takeHeader(JpegJob& job, ImageHeader& header) {
    header.width = job.cinfo.image_width;
    header.height = job.cinfo.image_height;
    header.orientation = readExifOrientation(job.exif.data(), job.exif.size());
    // Several scans keep every coefficient of the picture until the last one.
    header.heldWhole = jpeg_has_multiple_scans(&job.cinfo);
}

bool runJpeg(JpegJob& job, RowTarget* target, ImageHeader& header) {
    if (setjmp(job.errors.jump) != 0) return false;
    jpeg_read_header(&job.cinfo, TRUE);
    takeHeader(job, header);
    if (target == nullptr) return true;
    if (!target->accept(header)) return false;
    chooseDctScale(job.cinfo, target->decodePercent());
    const bool cmyk = job.cinfo.num_components == 4;
    // The bitmap stores blue, green, red: libjpeg-turbo writes that order at the same cost.
    job.cinfo.out_color_space = cmyk ? JCS_CMYK : target->wantsBgr() ? JCS_EXT_BGR : JCS_RGB;
    jpeg_calc_output_dimensions(&job.cinfo);
    if (!target->start(job.cinfo.output_width, job.cinfo.output_height)) return false;
    if (cmyk) job.cmykRow.resize(static_cast<size_t>(job.cinfo.output_width) * 4);
    return readRows(job, *target, cmyk);
}

}  // namespace

bool decodeJpeg(ByteSource& bytes, RowTarget* target, ImageHeader& header) {
    JpegJob job;
    setUpJpeg(job, bytes);
    bool ok = runJpeg(job, target, header);
    // libjpeg-turbo refuses a side over 65,500 once it has read the frame header; the picture's size is
    // known then, and the caller decides what to say about it.
    if (!ok && target == nullptr && job.errors.manager.msg_code == JERR_IMAGE_TOO_BIG && job.cinfo.image_width > 0 &&
        job.cinfo.image_height > 0) {
        header.width = job.cinfo.image_width;
        header.height = job.cinfo.image_height;
        ok = true;
    }
    jpeg_destroy_decompress(&job.cinfo);
    return ok;
}
