#include "screens/picture_acceptance.h"

#include "gfx/picture_decoding.h"
#include "platform/image_decoder.h"
#include "platform/os.h"

namespace {

std::string quoted(const std::string& path) { return "The file \"" + os::playerFileName(path) + "\""; }

std::string sizeText(uint32_t width, uint32_t height) {
    return std::to_string(width) + " \u00d7 " + std::to_string(height);
}

// Whole megapixels, rounded up, so that a picture over the limit never reads as the limit itself.
std::string megapixels(uint64_t pixels) { return std::to_string((pixels + 999999) / 1000000); }

void refuse(const std::string& text) { os::showMessageBox(text.c_str(), "Error", os::MessageBoxKind::Ok); }

// A JPEG or PNG file's header decides before any pixel is decoded: the decoder's limit for its kind,
// then the size the puzzle cuts it at (reduced to fit the frame), which must leave room for the finest
// grid. A header that cannot be read leaves the decision to decoding.
bool librarySizeAccepted(const std::string& path) {
    const PictureHeader header = readPictureHeader(path);
    if (header.problem == ImageProblem::Unreadable) return true;
    const uint64_t pixels = static_cast<uint64_t>(header.width) * header.height;
    if (pixels > header.pixelLimit) {
        refuse(tooLargePictureMessage(path, pixels, header.pixelLimit, header.heldWhole));
        return false;
    }
    const PictureSize cut = puzzlePictureSize(header.width, header.height);
    if (cut.width < kSmallestPictureSide || cut.height < kSmallestPictureSide) {
        const bool reduced = cut.width != header.width || cut.height != header.height;
        refuse(tooSmallPictureMessage(path, cut.width, cut.height, reduced));
        return false;
    }
    // A side over the decoder's limit always leaves the other one too short to cut.
    return header.problem == ImageProblem::None;
}

}  // namespace

std::string unreadablePictureMessage(const std::string& path) {
    return quoted(path) + " is not a picture the game can read. Choose a BMP, JPEG or PNG picture.";
}

std::string damagedPictureMessage(const std::string& path) {
    return quoted(path) + " is damaged or incomplete: its picture could not be read to the end.";
}

std::string bmpSizeMessage(const std::string& path, int32_t width, int32_t height) {
    return quoted(path) + " is a BMP picture of " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
           " pixels. A BMP picture is played at its own size, so it must fit the screen: " +
           std::to_string(kSmallestBmpSide) + " to " + std::to_string(kLargestBmpSide) + " pixels on each side, " +
           std::to_string(kSmallestBmpSides) + " to " + std::to_string(kLargestBmpSides) +
           " for both sides together. A JPEG or PNG picture of any size is reduced to fit.";
}

std::string tooLargePictureMessage(const std::string& path, uint64_t pixels, uint64_t limit, bool heldWhole) {
    return quoted(path) + " is too large to play: " + megapixels(pixels) + " megapixels, the limit is " +
           megapixels(limit) + " megapixels" + (heldWhole ? " for a progressive JPEG or an interlaced PNG." : ".");
}

std::string tooSmallPictureMessage(const std::string& path, uint32_t width, uint32_t height, bool reduced) {
    const std::string rule =
        ", and a puzzle needs at least " + std::to_string(kSmallestPictureSide) + " pixels on each side.";
    if (reduced) return quoted(path) + " is too narrow to cut: it fits the screen at " + sizeText(width, height) + rule;
    return quoted(path) + " is too small to cut: it is " + sizeText(width, height) + " pixels" + rule;
}

bool checkPictureSize(const std::string& path) {
    int32_t width = 0, height = 0;
    if (readBmpSize(path, width, height)) {
        const int64_t sum = static_cast<int64_t>(width) + height;
        if (width >= kSmallestBmpSide && width <= kLargestBmpSide && height >= kSmallestBmpSide &&
            height <= kLargestBmpSide && sum >= kSmallestBmpSides && sum <= kLargestBmpSides)
            return true;
        refuse(bmpSizeMessage(path, width, height));
        return false;
    }
    refuse(unreadablePictureMessage(path));
    return false;
}

bool fileAccepted(const std::string& path) {
    return isBmpPath(path) ? checkPictureSize(path) : librarySizeAccepted(path);
}

bool isCuttable(const Image& picture) {
    return picture.width >= kSmallestPictureSide && picture.height >= kSmallestPictureSide;
}

bool decodedPictureAccepted(const std::string& path, const Image& picture) {
    if (picture.width == 0 || picture.height == 0) {
        // A JPEG or PNG whose header was read ends or breaks before its pixels do.
        const bool damaged = !isBmpPath(path) && readPictureHeader(path).problem != ImageProblem::Unreadable;
        refuse(damaged ? damagedPictureMessage(path) : unreadablePictureMessage(path));
        return false;
    }
    if (!isCuttable(picture)) {
        refuse(tooSmallPictureMessage(path, picture.width, picture.height, false));
        return false;
    }
    return true;
}
