// JPEG and PNG pictures made in the test, of any size, quickly: every row comes from one function of
// its number, and Exif data (the orientation tag in TIFF form) goes in an APP1 segment or an eXIf chunk.
// Tests that include this link libjpeg.
#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "png_fixtures.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Exif data in TIFF form whose first directory holds `entries` entries, the orientation tag (0x0112,
// a short) among them as the last one when `orientation` is not 0; the other entries are resolution
// tags the reader must pass over.
inline Bytes exifTiff(uint16_t orientation, bool bigEndian, uint16_t entries = 1) {
    Bytes out;
    auto put16 = [&](uint32_t v) {
        if (bigEndian) out.insert(out.end(), {uint8_t(v >> 8), uint8_t(v)});
        else out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto put32 = [&](uint32_t v) {
        if (bigEndian) {
            put16(v >> 16);
            put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF);
            put16(v >> 16);
        }
    };
    out = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    put16(42);
    put32(8);
    put16(entries);
    for (uint16_t i = 0; i < entries; ++i) {
        const bool last = i + 1 == entries && orientation != 0;
        put16(last ? 0x0112 : 0x011A + (i % 2));  // orientation, or x / y resolution
        put16(3);
        put32(1);
        put16(last ? orientation : 72);
        put16(0);
    }
    put32(0);  // no further directory
    return out;
}

using RowMaker = std::function<void(uint32_t y, uint8_t* row)>;

// An APP1 segment's contents that hold Exif data.
inline Bytes exifSegment(const Bytes& tiff) {
    Bytes segment = {'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    return segment;
}

// A baseline JPEG of 1 (grey) or 3 (RGB) components, at a low quality unless told, with the APP1
// segments given. `row` fills width x components bytes of row y.
inline Bytes makeJpeg(uint32_t width, uint32_t height, int components, const RowMaker& row,
                      const std::vector<Bytes>& app1 = {}, int quality = 10) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_compress(&cinfo, TRUE);
    for (const Bytes& segment : app1)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, segment.data(), static_cast<unsigned>(segment.size()));
    std::vector<uint8_t> line(static_cast<size_t>(width) * components);
    JSAMPROW rows[1] = {line.data()};
    for (uint32_t y = 0; y < height; ++y) {
        row(y, line.data());
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// An 8-bit PNG, grey (colour type 0, 1 byte a pixel) or RGB (2, 3 bytes), compressed row by row so that
// no copy of the whole picture is made; with `exif` in an eXIf chunk before the pixels.
inline Bytes makePng(uint32_t width, uint32_t height, uint8_t colourType, const RowMaker& row, const Bytes& exif = {}) {
    const size_t pixelBytes = colourType == 2 ? 3 : 1;
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes header = {uint8_t(width >> 24),  uint8_t(width >> 16),  uint8_t(width >> 8), uint8_t(width),
                          uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
                          8, colourType, 0, 0, 0};
    const Bytes ihdr = pngChunk("IHDR", header);
    out.insert(out.end(), ihdr.begin(), ihdr.end());
    if (!exif.empty()) {
        const Bytes chunk = pngChunk("eXIf", exif);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    z_stream z = {};
    deflateInit(&z, 1);
    Bytes packed, line(1 + width * pixelBytes), piece(1 << 16);
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            line[0] = 0;  // no filter
            row(y, line.data() + 1);
            z.next_in = line.data();
            z.avail_in = static_cast<uInt>(line.size());
        }
        do {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            packed.insert(packed.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    for (const Bytes& chunk : {pngChunk("IDAT", packed), pngChunk("IEND", {})})
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// Rows of two shades: `left` on the left half, `right` on the right half, in every channel.
inline RowMaker halves(uint32_t width, size_t pixelBytes, uint8_t left, uint8_t right) {
    return [=](uint32_t, uint8_t* row) {
        const size_t half = width / 2 * pixelBytes;
        std::memset(row, left, half);
        std::memset(row + half, right, width * pixelBytes - half);
    };
}

}  // namespace fixtures
