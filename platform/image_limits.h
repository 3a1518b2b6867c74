// The sizes a picture may have: the decoded size at a scale, and the limits of the picture's kind and of
// the request.
#pragma once

#include <cstdint>

#include "platform/image_types.h"

// The rounded percentage of a size, at least 1: the size a decoded picture has at that scale.
uint32_t scaledImageSize(uint32_t size, uint32_t percent);

// The most pixels a picture with this header may hold under the request.
uint64_t imagePixelLimit(const ImageDecodeRequest& request, const ImageHeader& header);

// Why the decoder refuses a picture with this header, or None.
ImageProblem imageSizeProblem(const ImageDecodeRequest& request, const ImageHeader& header);

// The decoded bitmap against the request's limits.
bool fitsRequest(const ImageDecodeRequest& request, uint64_t width, uint64_t height);
