// The rules a picture file of the player's must pass before the catalogue takes it. A BMP is played as
// it is, so its headers must announce a size that fits the screen; a JPEG or PNG must keep to the
// decoder's limits and, reduced to fit the screen, still leave room for the finest grid; and the file
// must then decode. Each refusal tells the player why.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/image.h"

// Below this many pixels on a side a puzzle cell of the finest grid would be too small to cut.
constexpr uint32_t kSmallestPictureSide = 74;
// A BMP's sides, either way round, and the two sides together.
constexpr int32_t kSmallestBmpSide = 74;
constexpr int32_t kLargestBmpSide = 320;
constexpr int64_t kSmallestBmpSides = 174;
constexpr int64_t kLargestBmpSides = 560;

std::string unreadablePictureMessage(const std::string& path);
// A file whose header names a picture the decoder takes, but whose pixels break off or are damaged.
std::string damagedPictureMessage(const std::string& path);
// A BMP whose size does not fit the screen: the file, its size and the rule.
std::string bmpSizeMessage(const std::string& path, int32_t width, int32_t height);
std::string tooLargePictureMessage(const std::string& path, uint64_t pixels, uint64_t limit, bool heldWhole);
// The picture's size as the puzzle would cut it; `reduced` when that is smaller than the picture.
std::string tooSmallPictureMessage(const std::string& path, uint32_t width, uint32_t height, bool reduced);

// True when the BMP headers of the file announce a picture the game accepts (kSmallestBmpSide to
// kLargestBmpSide on each side, kSmallestBmpSides to kLargestBmpSides together). Otherwise tells the
// player the file's size and the rule, or that it is no picture the game can read when it cannot be
// opened or ends within its headers, and answers false.
bool checkPictureSize(const std::string& path);

// Before the file is decoded: a file whose name contains ".bmp" must pass checkPictureSize; any other
// is refused when it holds more pixels than the decoder takes for its kind, or when its puzzle size
// (reduced to fit the frame) is below kSmallestPictureSide on a side. A header that cannot be read
// leaves the decision to decoding.
bool fileAccepted(const std::string& path);
// After the file was decoded for the catalogue: refused when it could not be decoded at all, or when
// the decoded picture is too small to cut.
bool decodedPictureAccepted(const std::string& path, const Image& picture);
// A decoded picture from which the finest grid can be cut.
bool isCuttable(const Image& picture);
