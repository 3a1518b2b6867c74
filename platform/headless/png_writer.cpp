/*
 * Writes 8-bit RGB to a PNG file through libpng. writeRgbPng opens the file and the libpng
 * structures, and writeRows fills them. Every failure path releases both and deletes the file.
 */
#include "platform/headless/png_writer.h"

#include <csetjmp>
#include <cstdio>

#include <png.h>

namespace headless {

namespace {

// libpng reports errors by jumping back here; nothing local changes after the jump point.
bool writeRows(png_structp png, png_infop info, std::FILE* file, const uint8_t* rgb, int32_t width, int32_t height) {
    // setjmp returns non-zero when libpng jumps back after an error, so that path reports failure
    // and the caller cleans up.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(row) * width * 3));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool writeRgbPng(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png != nullptr && info != nullptr && writeRows(png, info, file, rgb, width, height);
    png_destroy_write_struct(&png, &info);
    // fclose is checked too, since buffered bytes can still fail to reach the file there.
    const bool closed = std::fclose(file) == 0;
    // A half-written picture is not left behind.
    if (!ok || !closed) std::remove(path.c_str());
    return ok && closed;
}

}  // namespace headless
