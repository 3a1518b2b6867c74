// The picture decoder: JPEG (libjpeg-turbo) and PNG (libpng), told apart by the file's first bytes,
// delivering a 24-bit bottom-up bitmap at a scale in percent. The file reaches the decoder in pieces
// through a supplier function, never by name, so both backends share it.
#pragma once

#include "platform/image_limits.h"
#include "platform/image_types.h"

// Decodes the whole file. The result is round(size x scalePercent / 100) in each direction (at least
// 1): JPEG decodes at the smallest DCT scale M/8 at or above the request and an area average reduces
// the rest; PNG decodes in full and is averaged. False, with `out` empty, for a file that is neither
// JPEG nor PNG, is damaged or truncated, uses a variant the decoder does not handle, whose picture is
// over the pixel limit (imagePixelLimit) or kMaxImageSide, or whose decoded size exceeds the request's
// largest width, height or pixel count. The Exif orientation is reported, not applied.
bool decodeImage(const ImageDecodeRequest& request, DecodedBitmap& out);

// Decodes the whole file at 100 % into the sink without holding the picture: JPEG rows go out as they
// are decoded. False for the same files as decodeImage, or when `start` refuses; rows may have been
// delivered before a damaged file is noticed.
bool decodeImageRows(const ImageDecodeRequest& request, const ImageRowSink& sink);

// Reads only as much of the file as it takes to learn its header, and says whether the decoder would
// refuse the picture for its size. A JPEG too large for libjpeg-turbo still tells its size.
ImageProblem readImageHeader(const ImageDecodeRequest& request, ImageHeader& header);
