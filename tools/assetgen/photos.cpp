/*
 * Loads photos as float RGBA in 0..1, four floats per pixel, row by row, and crops and resizes
 * them. readPhoto picks the reader by extension, and JPEGs come back opaque. resize premultiplies,
 * then runs resample across the rows and then down the columns, each pass a three-lobe Lanczos
 * filter that widens when shrinking.
 */
#include "tools/assetgen/photos.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace assetgen {

namespace {

// base is the first member, so the err pointer libjpeg hands back is also the JpegError's address,
// which the cast in onJpegError relies on.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Jumps back to readJpeg's setjmp, where the decoder is destroyed and the file closed, instead of
// returning into libjpeg.
void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

bool readJpeg(const std::string& path, Photo& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = onJpegError;
    std::vector<unsigned char> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // RGB output gives three bytes per pixel whatever the file holds, and the row buffer is sized
    // on that.
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 1.0f);
    row.resize(static_cast<size_t>(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        unsigned char* rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) out.at(x, y)[c] = row[static_cast<size_t>(x) * 3 + c] / 255.0f;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

bool readPng(const std::string& path, Photo& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Setting RGBA after the header makes libpng convert any input to 8-bit RGBA, four bytes per
    // pixel, as the loop assumes.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out.rgba[i] = bytes[i] / 255.0f;
    return true;
}

// Lanczos with a = 3; x = 0 returns the limit 1 directly rather than computing 0/0.
float lanczos(float x) {
    x = std::fabs(x);
    if (x < 1e-6f) return 1.0f;
    if (x >= 3.0f) return 0.0f;
    const float px = float(M_PI) * x;
    return 3.0f * std::sin(px) * std::sin(px / 3.0f) / (px * px);
}

// One direction of the resampling; premultiplied values in, premultiplied values out.
std::vector<float> resample(const std::vector<float>& in, int inLen, int outLen, int lines, bool alongX) {
    std::vector<float> out(static_cast<size_t>(outLen) * lines * 4, 0.0f);
    // When shrinking, the kernel widens by the scale. Example: 1000 to 250 gives scale 4 and
    // support 12, and output 0, centred at 2, reads inputs 0 to 14.
    const float scale = float(inLen) / outLen;
    const float support = 3.0f * std::max(1.0f, scale);
    const float stretch = std::max(1.0f, scale);
    for (int o = 0; o < outLen; ++o) {
        const float centre = (o + 0.5f) * scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(inLen - 1, static_cast<int>(std::ceil(centre + support)));
        std::vector<float> weights;
        float total = 0.0f;
        for (int i = first; i <= last; ++i) {
            const float w = lanczos((i + 0.5f - centre) / stretch);
            weights.push_back(w);
            total += w;
        }
        // Weights sum to 1 even where the window is cut off at the ends, so flat areas keep their
        // value.
        for (float& w : weights) w /= total;
        for (int line = 0; line < lines; ++line) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = first; i <= last; ++i) {
                const size_t src = alongX ? (static_cast<size_t>(line) * inLen + i) * 4
                                          : (static_cast<size_t>(i) * lines + line) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += weights[i - first] * in[src + c];
            }
            const size_t dst = alongX ? (static_cast<size_t>(line) * outLen + o) * 4
                                      : (static_cast<size_t>(o) * lines + line) * 4;
            for (int c = 0; c < 4; ++c) out[dst + c] = acc[c];
        }
    }
    return out;
}

}  // namespace

bool readPhoto(const std::string& path, Photo& out) {
    // With no dot, npos + 1 wraps to 0 and the whole path becomes the extension. Only an exact
    // "png" reaches readPng.
    const std::string ext = path.substr(path.find_last_of('.') + 1);
    return ext == "png" ? readPng(path, out) : readJpeg(path, out);
}

Photo crop(const Photo& p, int x0, int y0, int w, int h) {
    Photo out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(out.at(x, y), p.at(x0 + x, y0 + y), 4 * sizeof(float));
    return out;
}

Photo resize(const Photo& p, int w, int h) {
    // Premultiplied colour keeps transparent pixels from tinting their neighbours.
    std::vector<float> pre(p.rgba.size());
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        const float a = p.rgba[i + 3];
        pre[i] = p.rgba[i] * a;
        pre[i + 1] = p.rgba[i + 1] * a;
        pre[i + 2] = p.rgba[i + 2] * a;
        pre[i + 3] = a;
    }
    const std::vector<float> across = resample(pre, p.width, w, p.height, true);
    const std::vector<float> both = resample(across, p.height, h, w, false);
    Photo out;
    out.width = w;
    out.height = h;
    out.rgba.resize(both.size());
    for (size_t i = 0; i < both.size(); i += 4) {
        const float a = std::clamp(both[i + 3], 0.0f, 1.0f);
        // The negative lobes can push sums out of 0..1, so the results are clamped. Where alpha is
        // 1e-4 or less, the colour is set to 0 rather than divided.
        for (int c = 0; c < 3; ++c) out.rgba[i + c] = a > 1e-4f ? std::clamp(both[i + c] / both[i + 3], 0.0f, 1.0f) : 0.0f;
        out.rgba[i + 3] = a;
    }
    return out;
}

}  // namespace assetgen
