/*
 * Reads the three asset formats into Images and ShapeMasks, and turns landscape pictures upright.
 * Each reader checks the header and that the file backs the rows it announces, then builds fresh
 * buffers. Only after that does it hand them to adoptPicture or to the mask, so a rejected file
 * leaves the target untouched. The readers share readBitmapHeader, fileHoldsRows, readBytes and
 * readLE16Pixels. The public loaders wrap them, report failures through reportAssetProblem and
 * settle the return value.
 */
#include "gfx/image.h"

#include <cstddef>
#include <new>
#include <utility>

#include "gfx/display.h"
#include "platform/file_stream.h"
#include "platform/screen_geometry.h"

void Image::setSize(uint16_t w, uint16_t h) {
    width = w;
    height = h;
    // Halves round down: a width of 241 gives 120.
    halfWidth = static_cast<int16_t>(w >> 1);
    halfHeight = static_cast<int16_t>(h >> 1);
}

void Image::dropBuffers() {
    pixels.reset();
    alpha.reset();
    thumbnail.reset();
}

bool readBitmapHeader(FileStream& stream, BitmapHeader& header) {
    uint8_t bytes[54];
    if (stream.read(bytes, 54) != 54) return false;
    // The first two bytes must be the ASCII letters B and M; the format A and B readers below
    // never look at this flag.
    header.signatureBM = bytes[0] == 0x42 && bytes[1] == 0x4D;
    const uint32_t offset = loadLE32(bytes + 10);
    // A smaller stored offset is raised to 54, the end of the two headers.
    header.pixelDataOffset = offset < 54 ? 54 : offset;
    header.width = loadLE16(bytes + 18);
    header.height = loadLE16(bytes + 22);
    // The same header bytes read as a signed 32-bit value, while width above keeps only their low
    // 16 bits.
    header.storedWidth = static_cast<int32_t>(loadLE32(bytes + 18));
    header.storedHeight = static_cast<int32_t>(loadLE32(bytes + 22));
    header.bitCount = loadLE16(bytes + 28);
    return true;
}

bool fileHoldsRows(uint32_t fileSize, uint64_t offset, uint64_t rowBytes, uint64_t rows,
                   uint64_t lastRowBytes) {
    // Example: offset 54 and 10 rows of 100 bytes need 1,054 bytes. A 1,000-byte file is short by
    // 54 and passes; a 954-byte file is short by a whole row and fails.
    const uint64_t needed = offset + rowBytes * rows;
    return needed <= fileSize || needed - fileSize < lastRowBytes;
}

uint64_t readBytes(FileStream& stream, void* destination, uint64_t count) {
    // Pieces of 1 MiB keep each count well inside the int32_t that FileStream::read takes.
    constexpr uint64_t kPiece = 1u << 20;
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < count) {
        const uint64_t piece = count - done < kPiece ? count - done : kPiece;
        const int32_t got = stream.read(out + done, static_cast<int32_t>(piece));
        if (got <= 0) break;
        done += static_cast<uint64_t>(got);
        // A short piece means the stream has ended, so no further read is tried.
        if (static_cast<uint64_t>(got) < piece) break;
    }
    return done;
}

void readLE16Pixels(FileStream& stream, uint16_t* destination, uint64_t count) {
    // The values land in place byte for byte; only a big-endian machine has to swap them.
    const uint64_t got = readBytes(stream, destination, 2 * count);
    if (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(destination);
        // Element n is rebuilt only from its own two bytes, so the swap can run in place; values
        // past the bytes actually read stay as they were.
        for (uint64_t n = 0; n < got / 2; ++n) destination[n] = loadLE16(bytes + 2 * n);
    }
}

namespace {

// Places a freshly read picture at landscape (0, 0) and stores it in the display's pixel format.
void adoptPicture(Image& image, std::unique_ptr<uint16_t[]> pixels, std::unique_ptr<uint8_t[]> alpha, uint16_t width,
                  uint16_t height, PixelFormat format) {
    // The new block is converted before the image's old buffers are freed and replaced.
    convertForFormat(pixels.get(), static_cast<uint32_t>(width) * height, format);
    image.dropBuffers();
    image.pixels = std::move(pixels);
    image.alpha = std::move(alpha);
    image.setSize(width, height);
    image.x = 0;
    // The position is that of landscape X = 0, which depends only on the height; x stays 0.
    image.y = static_cast<int16_t>(frameTopOfBox(0, height));
}

// Missing and Damaged are told apart so that loadAlphaImage can still return true for a damaged
// file.
enum class AssetRead { Missing, Damaged, Read };

bool readFormatA(Image& image, const std::string& name, PixelFormat format) {
    FileStream stream;
    if (!stream.openRead(name, false)) return false;
    const uint32_t fileSize = stream.remaining;
    BitmapHeader header;
    if (!readBitmapHeader(stream, header) || header.width == 0 || header.height == 0) return false;
    const uint32_t w = header.width, h = header.height;
    // Rows of odd width carry 2 padding bytes so that every row fills whole 4-byte words.
    const uint64_t rowBytes = 2u * w + (w % 2 ? 2u : 0u);
    // Passing rowBytes as lastRowBytes accepts a file whose final row is cut short; the
    // value-initialised block below leaves those pixels 0.
    if (!fileHoldsRows(fileSize, header.pixelDataOffset, rowBytes, h, rowBytes)) return false;

    std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[static_cast<size_t>(w) * h]());
    if (pixels == nullptr || !stream.seek(header.pixelDataOffset)) return false;
    if (w % 2 != 0) {
        uint8_t padding[2];
        for (uint32_t row = 0; row < h; ++row) {
            readLE16Pixels(stream, pixels.get() + static_cast<size_t>(row) * w, w);
            // The two padding bytes after each row are skipped so that the next row starts where
            // it should.
            stream.read(padding, 2);
        }
    } else {
        // Even widths carry no padding, so all rows arrive in one read.
        readLE16Pixels(stream, pixels.get(), static_cast<uint64_t>(w) * h);
    }
    adoptPicture(image, std::move(pixels), nullptr, static_cast<uint16_t>(w), static_cast<uint16_t>(h), format);
    return true;
}

AssetRead readFormatB(Image& image, const std::string& name, PixelFormat format) {
    FileStream stream;
    if (!stream.openRead(name, false)) return AssetRead::Missing;
    const uint32_t fileSize = stream.remaining;
    BitmapHeader header;
    if (!readBitmapHeader(stream, header) || header.width == 0 || header.height == 0) return AssetRead::Damaged;
    const uint32_t w = header.width, h = header.height;
    const uint64_t count = static_cast<uint64_t>(w) * h;
    // The alpha plane starts on a 4-byte boundary of the file: 2 padding bytes follow the pixels
    // when they end halfway through a word.
    const uint64_t padding = (header.pixelDataOffset + 2 * count) % 4 != 0 ? 2 : 0;
    // Example: offset 54 with a 2 x 1 picture ends the colours at byte 58, so 2 padding bytes
    // follow and the alpha rows, w bytes each, start at 60.
    if (!fileHoldsRows(fileSize, header.pixelDataOffset + 2 * count + padding, w, h, w)) return AssetRead::Damaged;

    std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[count]());
    std::unique_ptr<uint8_t[]> alpha(new (std::nothrow) uint8_t[count]());
    if (pixels == nullptr || alpha == nullptr || !stream.seek(header.pixelDataOffset)) return AssetRead::Damaged;
    readLE16Pixels(stream, pixels.get(), count);
    uint8_t skipped[2];
    // Skipping the padding puts the stream on the alpha plane's 4-byte boundary.
    if (padding != 0) stream.read(skipped, 2);
    readBytes(stream, alpha.get(), count);
    adoptPicture(image, std::move(pixels), std::move(alpha), static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                 format);
    return AssetRead::Read;
}

bool readFormatC(ShapeMask& mask, const std::string& name) {
    FileStream stream;
    if (!stream.openRead(name, false)) return false;
    const uint32_t fileSize = stream.remaining;
    uint8_t size[4];
    if (stream.read(size, 4) != 4) return false;
    // The mask file opens with two little-endian 16-bit values, width then height; the mask bytes
    // follow from offset 4.
    const uint32_t w = loadLE16(size), h = loadLE16(size + 2);
    if (w == 0 || h == 0 || !fileHoldsRows(fileSize, 4, w, h, w)) return false;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(w) * h]());
    if (bytes == nullptr) return false;
    readBytes(stream, bytes.get(), static_cast<uint64_t>(w) * h);
    mask.mask = std::move(bytes);
    mask.width = static_cast<uint16_t>(w);
    mask.height = static_cast<uint16_t>(h);
    mask.halfWidth = static_cast<int16_t>(w >> 1);
    mask.halfHeight = static_cast<int16_t>(h >> 1);
    return true;
}

}  // namespace

bool loadImage(Image& image, const std::string& name, PixelFormat format) {
    // The failure is reported, but the result is true either way and the image keeps its previous
    // buffers.
    if (!readFormatA(image, name, format)) reportAssetProblem(name);
    return true;
}

bool loadAlphaImage(Image& image, const std::string& name, PixelFormat format) {
    const AssetRead read = readFormatB(image, name, format);
    if (read != AssetRead::Read) reportAssetProblem(name);
    // A damaged file counts as loaded here; only a file that could not be opened gives false.
    return read != AssetRead::Missing;
}

bool loadShapeMask(ShapeMask& mask, const std::string& name) {
    if (!readFormatC(mask, name)) reportAssetProblem(name);
    return true;
}

void keepDesignedSize(Image& image, uint16_t width, uint16_t height) {
    // A picture that did load keeps its own size.
    if (image.pixels == nullptr) image.setSize(width, height);
}

std::unique_ptr<uint16_t[]> turnPixelsToPortrait(const uint16_t* pixels, uint32_t width, uint32_t height) {
    std::unique_ptr<uint16_t[]> turned(new (std::nothrow) uint16_t[static_cast<size_t>(width) * height]);
    if (turned == nullptr) return nullptr;
    for (uint32_t j = 0; j < height; ++j) {
        const uint16_t* row = pixels + static_cast<size_t>(j) * width;
        for (uint32_t i = 0; i < width; ++i)
            turned[static_cast<size_t>(width - 1 - i) * height + j] = row[i];
    }
    return turned;
}

void turnToPortrait(Image& image) {
    // Portrait or square pictures, and images without pixels, are left as they are.
    if (image.width <= image.height || image.pixels == nullptr) return;
    std::unique_ptr<uint16_t[]> turned = turnPixelsToPortrait(image.pixels.get(), image.width, image.height);
    // If the new block cannot be allocated, the picture stays landscape and unchanged.
    if (turned == nullptr) return;
    image.pixels = std::move(turned);
    // The sides are swapped only once the turned block is in place; the alpha plane and the
    // thumbnail are not turned.
    image.setSize(image.height, image.width);
}
