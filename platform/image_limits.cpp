/*
 * Works out the size of a picture decoded at a scale, and checks a header or a decoded size
 * against the limit of the picture's kind and the request's limits.
 */
#include "platform/image_limits.h"

uint32_t scaledImageSize(uint32_t size, uint32_t percent) {
    // The sum is rounded half up in 64 bits. For example, 333 at 50 % gives (16650 + 50) / 100 =
    // 167, and 1 at 10 % gives 0, which becomes 1.
    const uint64_t scaled = (static_cast<uint64_t>(size) * percent + 50) / 100;
    if (scaled == 0) return 1;
    return scaled > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(scaled);
}

uint64_t imagePixelLimit(const ImageDecodeRequest& request, const ImageHeader& header) {
    // The lower of the two limits applies. A picture held whole gets at most 50,000,000 pixels,
    // even when the request allows more.
    const uint64_t kind = header.heldWhole ? kMaxWholeImagePixels : kMaxImagePixels;
    return request.maxPixels < kind ? request.maxPixels : kind;
}

ImageProblem imageSizeProblem(const ImageDecodeRequest& request, const ImageHeader& header) {
    // A zero side means the header was not read, so it is reported before any size check.
    if (header.width == 0 || header.height == 0) return ImageProblem::Unreadable;
    if (header.width > kMaxImageSide || header.height > kMaxImageSide ||
        header.pixels() > imagePixelLimit(request, header))
        return ImageProblem::TooLarge;
    return ImageProblem::None;
}

bool fitsRequest(const ImageDecodeRequest& request, uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= request.maxWidth && height <= request.maxHeight &&
           width * height <= request.maxPixels;
}
