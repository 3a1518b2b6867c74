// Turning a puzzle picture file (BMP of 8, 16 or 24 bits through our own reader; JPEG or PNG through the
// platform's decoder) into 16-bit pixels, upright for the portrait frame (never wider than tall).
// Colours are 5:6:5 with the lowest green bit 0, except that a 16-bit BMP's values are kept as stored.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"
#include "platform/image_decoder.h"

// What the picture is decoded for.
enum class PictureUse {
    Puzzle,     // the whole picture in pixels, width and height, in 5:6:5; the caller converts it
    Catalogue,  // only the size and a thumbnail of at most 74 x 100, in the display's format; pixels stay null
};

constexpr uint16_t kThumbnailHeight = 100;
constexpr uint16_t kThumbnailWidth = 74;

// BMP files: true on success. False when the file cannot be opened, is not a BMP, has a bit count
// other than 8, 16 or 24, has no pixels, or holds less than the picture it announces (a file short by
// less than its last row is read, its missing pixels 0).
bool readBmpPicture(Image& picture, const std::string& path, bool isFullPath, PictureUse use,
                    PixelFormat format);

// Any other file, through the platform's decoder, shown in its Exif orientation. Puzzle: false when the
// file cannot be opened or decoded; a picture larger than the 320 x 240 frame is decoded at the reduced
// scale of puzzleScalePercent. Catalogue: always true; a file that cannot be decoded leaves the entry
// without a thumbnail.
bool decodeWithLibrary(Image& picture, const std::string& path, bool isFullPath, PictureUse use,
                       PixelFormat format);

// What the header of a JPEG or PNG file named by its full path tells, from as much of the file as it
// takes to learn it: whether the decoder would refuse the picture for its size, and the size at 100 %
// as the picture is shown (its Exif orientation applied).
struct PictureHeader {
    ImageProblem problem = ImageProblem::Unreadable;  // also when the file cannot be opened
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t pixelLimit = 0;  // the most pixels a picture of its kind may hold
    bool heldWhole = false;   // a progressive JPEG or an interlaced PNG, with the lower limit
};
PictureHeader readPictureHeader(const std::string& path);

// The picture size the headers of a BMP file named by its full path announce, as stored (a negative
// height stands for rows stored top-down); false when the file cannot be opened or ends within its
// headers.
bool readBmpSize(const std::string& path, int32_t& width, int32_t& height);

// The size a width x height picture is cut at as a puzzle, before it is turned upright: reduced by
// puzzleScalePercent, or where that comes to less than 1 %, by the exact ratio it stands for.
struct PictureSize {
    uint32_t width;
    uint32_t height;
};
PictureSize puzzlePictureSize(uint32_t width, uint32_t height);

// The one choice between the two: a path that contains ".bmp" (case-sensitive) goes to our BMP reader,
// any other to the platform's decoder. The board and the picture catalogue both decode through here.
bool isBmpPath(const std::string& path);
bool decodePicture(Image& picture, const std::string& path, bool isFullPath, PictureUse use, PixelFormat format);

// The scale in percent at which a w x h picture fits the 320 x 240 frame (in either orientation) with
// some margin; 100 when it fits already.
uint32_t puzzleScalePercent(int32_t width, int32_t height);

// Hands the decoder the next piece of the file (a FileStream): at most `count` bytes, 0 at the end.
uint32_t supplyImageData(uint8_t* buffer, uint32_t count, void* stream);

// Fills the thumbnail with one sample per pixel at a step of the smaller of the two size ratios, so the
// thumbnail is filled and the picture cut at its right or bottom; never enlarges. Stored in the display's
// pixel format. Always true.
bool makeThumbnail(Image& image, uint16_t maxHeight, uint16_t maxWidth, PixelFormat format);
