/*
 * Holds the single headless device and reads back what it recorded: the log, the clock, the sleeps
 * and the frame memory. The frame is one vector that spans every offset the configured pitches can
 * reach. It is indexed by offset minus minOffset, so negative pitches work as well as positive
 * ones. landscapeRgb turns that frame into 8-bit RGB, rotated through frameRowOfPixel, and
 * writeLandscapePng hands the result to the PNG writer.
 */
#include "platform/headless/headless_device.h"

#include <cstdio>

#include "platform/headless/png_writer.h"
#include "platform/screen_geometry.h"

namespace headless {

namespace {

// Offsets here count uint16_t pixels, so half a pitch is one step; an odd pitch truncates toward
// zero.
int32_t stepOf(int32_t pitch) { return pitch / 2; }

}  // namespace

Device& device() {
    static Device d;
    return d;
}

void Device::logLine(const std::string& line) {
    if (config.keepRecords) log.push_back(line);
    if (echo) std::printf("%s\n", line.c_str()), std::fflush(stdout);
}

void Device::layoutOffsets(int32_t& lowest, int32_t& highest) const {
    lowest = 0;
    highest = 0;
    // A negative step makes the far corner the lowest offset. For example, a yPitch of -480 gives
    // step -240, and a frame 320 high adds -240 * 319 = -76560 to lowest while highest keeps only
    // the x extent.
    const int32_t e = stepOf(config.xPitch) * (kFrameWidth - 1);
    (e < 0 ? lowest : highest) += e;
    const int32_t f = stepOf(config.yPitch) * (kFrameHeight - 1);
    (f < 0 ? lowest : highest) += f;
}

const std::vector<std::string>& log() { return device().log; }
void setLogEcho(bool toStdout) { device().echo = toStdout; }
uint32_t framesPresented() { return device().presented; }
uint32_t now() { return device().clock; }
const std::vector<uint32_t>& sleeps() { return device().sleeps; }
uint32_t lastSoundVolume() { return device().lastVolume; }
uint32_t colourChooserStart() { return device().chooserStart; }

uint16_t framePixel(int32_t x, int32_t y) {
    const Device& d = device();
    // There is nothing to read before openDisplayAccess sizes the frame; x and y must lie inside
    // the frame for the index to be in range.
    if (d.frame.empty()) return 0;
    const int32_t offset = x * stepOf(d.config.xPitch) + y * stepOf(d.config.yPitch);
    return d.frame[static_cast<size_t>(offset - d.minOffset)];
}

std::vector<uint8_t> landscapeRgb() {
    const uint32_t format = device().config.formatFlags;
    // Only a 444 flag without the 565 flag selects 4-bit channels; every other format decodes as
    // 565.
    const bool is444 = (format & os::kFormat565) == 0 && (format & os::kFormat444) != 0;
    std::vector<uint8_t> rgb(static_cast<size_t>(kLandscapeWidth) * kLandscapeHeight * 3);
    size_t n = 0;
    for (int32_t Y = 0; Y < kLandscapeHeight; ++Y) {
        for (int32_t X = 0; X < kLandscapeWidth; ++X) {
            const uint16_t v = framePixel(Y, frameRowOfPixel(X));
            uint8_t r, g, b;
            if (is444) {
                r = static_cast<uint8_t>(((v >> 8) & 0xF) * 17);
                g = static_cast<uint8_t>(((v >> 4) & 0xF) * 17);
                b = static_cast<uint8_t>((v & 0xF) * 17);
            } else {
                // Each channel's top bits are repeated into its low bits, so full scale reaches
                // 255: for red, 0xFFFF gives 248 | 7.
                r = static_cast<uint8_t>(((v >> 11) << 3) | (v >> 13));
                g = static_cast<uint8_t>((((v >> 5) & 0x3F) << 2) | ((v >> 9) & 3));
                b = static_cast<uint8_t>(((v & 0x1F) << 3) | ((v >> 2) & 7));
            }
            rgb[n++] = r;
            rgb[n++] = g;
            rgb[n++] = b;
        }
    }
    return rgb;
}

bool writeLandscapePng(const std::string& path) {
    const std::vector<uint8_t> rgb = landscapeRgb();
    return writeRgbPng(path, rgb.data(), kLandscapeWidth, kLandscapeHeight);
}

}  // namespace headless
