/*
 * Holds the preview's visibility, size step and corner, changes them on key presses, places the
 * preview's box on screen, and reads and writes them as a header and three bytes. parse and load
 * start from the defaults, so any rejected file leaves the preview hidden with size step 0 and the
 * top right corner.
 */
#include "ui/preview_settings.h"

#include <algorithm>

#include "platform/file_stream.h"

namespace {

constexpr const char* kPreviewFile = "preview.dat";
constexpr uint8_t kHeader[5] = {'T', 'V', 'P', 'V', 1};
constexpr size_t kFileSize = sizeof kHeader + 3;
// Indexed by sizeStep: the screen's width and height are divided by these, giving a quarter, a
// third and a half.
constexpr int32_t kDivisors[PreviewSettings::kSizeSteps] = {4, 3, 2};

}  // namespace

void PreviewSettings::step() {
    if (!shown) {
        shown = true;
        sizeStep = 0;
    } else if (sizeStep + 1 < kSizeSteps) {
        ++sizeStep;
    } else {
        shown = false;
        sizeStep = 0;
    }
}

void PreviewSettings::nextCorner() {
    if (shown)
        corner = static_cast<uint8_t>((corner + 1) % kCorners);
    else
        shown = true;
}

os::FrameRect PreviewSettings::box(int32_t screenWidth, int32_t screenHeight, int32_t pictureWidth,
                                   int32_t pictureHeight, int32_t topRightClear) const {
    if (!shown || pictureWidth <= 0 || pictureHeight <= 0) return {};
    const int64_t roomWidth = screenWidth / kDivisors[sizeStep], roomHeight = screenHeight / kDivisors[sizeStep];
    int64_t width, height;
    // Compares shapes by cross-multiplying, without division: true when the picture is relatively
    // taller than the room, so height is the limit. An 800×600 picture in a 160×120 room gives
    // 96000 on both sides, so height becomes 120 and width 160.
    if (int64_t{pictureWidth} * roomHeight <= int64_t{pictureHeight} * roomWidth) {
        height = std::min<int64_t>(pictureHeight, roomHeight);
        width = pictureWidth * height / pictureHeight;
    } else {
        width = std::min<int64_t>(pictureWidth, roomWidth);
        height = pictureHeight * width / pictureWidth;
    }
    // Integer division can leave a very thin picture with zero width or height, which gives no
    // box.
    if (width <= 0 || height <= 0) return {};
    // One pixel of frame and the margin on the side of the corner.
    const int32_t inset = kMargin + 1;
    // Corners run clockwise from 0 at top left, so 1 and 2 lie on the right and 2 and 3 at the
    // bottom.
    const bool right = corner == 1 || corner == 2;
    const bool bottom = corner == 2 || corner == 3;
    os::FrameRect r;
    r.left = right ? screenWidth - inset - static_cast<int32_t>(width) : inset;
    r.top = bottom ? screenHeight - inset - static_cast<int32_t>(height) : inset + (right ? topRightClear : 0);
    r.right = r.left + static_cast<int32_t>(width);
    r.bottom = r.top + static_cast<int32_t>(height);
    return r;
}

bool PreviewSettings::parse(const uint8_t* bytes, size_t size) {
    *this = PreviewSettings();
    if (size != kFileSize) return false;
    for (size_t i = 0; i < sizeof kHeader; ++i)
        if (bytes[i] != kHeader[i]) return false;
    const uint8_t storedShown = bytes[sizeof kHeader];
    const uint8_t storedStep = bytes[sizeof kHeader + 1];
    const uint8_t storedCorner = bytes[sizeof kHeader + 2];
    // Each byte is range-checked so that a loaded sizeStep always indexes kDivisors.
    if (storedShown > 1 || storedStep >= kSizeSteps || storedCorner >= kCorners) return false;
    shown = storedShown == 1;
    sizeStep = storedStep;
    corner = storedCorner;
    return true;
}

std::vector<uint8_t> PreviewSettings::serialise() const {
    std::vector<uint8_t> bytes(kHeader, kHeader + sizeof kHeader);
    bytes.push_back(shown ? 1 : 0);
    bytes.push_back(sizeStep);
    bytes.push_back(corner);
    return bytes;
}

void PreviewSettings::load() {
    *this = PreviewSettings();
    FileStream stream;
    const std::string path = dataPath(kPreviewFile);
    if (path.empty() || !stream.openRead(path, true) || stream.remaining != kFileSize) return;
    uint8_t bytes[kFileSize];
    if (stream.read(bytes, sizeof bytes) == static_cast<int32_t>(sizeof bytes)) parse(bytes, sizeof bytes);
}

bool PreviewSettings::save() const {
    const std::string path = dataPath(kPreviewFile);
    if (path.empty()) return false;
    const std::vector<uint8_t> bytes = serialise();
    return replaceFileAtomically(path, bytes.data(), bytes.size());
}
