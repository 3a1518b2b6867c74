/*
 * Receives a decoder's header and rows and routes them. accept checks the header and settles the
 * scale, and start sizes either the sink's line buffer or the scaled bitmap with its area average.
 * Each row the decoder writes into row() is then handed on by finishRow.
 */
#include "platform/row_target.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "platform/image_limits.h"

bool RowTarget::accept(const ImageHeader& fileHeader) {
    // Stored first, because start scales the bitmap from this full size and passes on its
    // orientation.
    header = fileHeader;
    if (imageSizeProblem(*request, header) != ImageProblem::None) return false;
    if (request->choosePercent == nullptr) return true;
    percent = request->choosePercent(header.width, header.height);
    return percent != 0;
}

bool RowTarget::start(uint32_t width, uint32_t height) {
    if (sink != nullptr) {
        line.resize(static_cast<size_t>(width) * 3);
        return sink->start == nullptr || sink->start(sink->user, width, height, header.orientation);
    }
    // The bitmap's size comes from the file's size at the chosen percent, while the average is fed
    // the decoder's own row size, which can differ from it.
    const uint32_t outWidth = scaledImageSize(header.width, percent);
    const uint32_t outHeight = scaledImageSize(header.height, percent);
    if (!fitsRequest(*request, outWidth, outHeight)) return false;
    bitmap->width = outWidth;
    bitmap->height = outHeight;
    bitmap->orientation = header.orientation;
    const size_t rowBytes = bitmap->rowBytes(), pixelBytes = static_cast<size_t>(outWidth) * 3;
    bitmap->bits.reset(new (std::nothrow) uint8_t[rowBytes * outHeight]);
    if (bitmap->bits == nullptr) return false;
    // The area average writes every pixel; only the padding is cleared here.
    for (uint32_t y = 0; y < outHeight && rowBytes > pixelBytes; ++y)
        std::memset(bitmap->bits.get() + y * rowBytes + pixelBytes, 0, rowBytes - pixelBytes);
    average.start(width, height, *bitmap);
    return true;
}

void RowTarget::finishRow(uint32_t y) {
    if (sink == nullptr) average.finishRow();
    else if (sink->row != nullptr) sink->row(sink->user, y, line.data());
}
