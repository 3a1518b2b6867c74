// Reading photographs (JPEG, PNG) and resizing them well, for the preset puzzle pictures.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Straight RGBA, 0..1, rows top first.
struct Photo {
    int width = 0, height = 0;
    std::vector<float> rgba;
    float* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const float* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool readPhoto(const std::string& path, Photo& out);  // by extension: .jpg or .png
Photo crop(const Photo& p, int x0, int y0, int w, int h);
// Lanczos-3 resampling, weighted by alpha.
Photo resize(const Photo& p, int w, int h);

}  // namespace assetgen
