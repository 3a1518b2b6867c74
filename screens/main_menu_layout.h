// Where the main menu puts its pictures and words, in the landscape screen space (X across, Y down). The
// menu draws and hit-tests from this table, and the asset generator's contact sheet lays the menu out
// from it too, so the two never drift apart.
#pragma once

#include <cstdint>

namespace menu_layout {

struct Place {
    int16_t X;
    int16_t Y;
};

constexpr Place kTitle{63, 2};
constexpr Place kPlayWord{26, 156};
constexpr Place kOptionsWord{9, 186};
constexpr Place kExitWord{28, 215};
constexpr int16_t kSeparatorY[2] = {28, 117};

constexpr Place kShapeStyleText{130, 158};
constexpr Place kDifficultyText{130, 188};
constexpr Place kRotationText{130, 218};
// The height of a label's tap area: the menu font's line.
constexpr int16_t kLabelHeight = 18;
constexpr int16_t kCountTextY = 190;
// The piece count's X: one digit, two digits up to difficulty 13, three beyond.
constexpr int32_t countTextX(uint8_t difficulty) { return difficulty == 0 ? 276 : difficulty <= 13 ? 271 : 268; }

// The picture frames of the four slots; the thumbnail sits 2 pixels inside its frame.
constexpr int16_t kSlotStartX[4] = {3, 109, 215, 321};
constexpr int16_t kSlotY = 34;
constexpr int32_t kSlotDistance = 106;
constexpr int16_t kThumbnailInset = 2;
// A slot's tap area reaches this far right and down from its frame's corner, both edges included: the
// landscape thumbnail's size.
constexpr int16_t kSlotTapWidth = 100;
constexpr int16_t kSlotTapHeight = 74;

constexpr Place kLeftArrow{38, 128};
constexpr Place kRightArrow{262, 128};
constexpr Place kHelpSign{170, 126};
constexpr Place kAddPicture{128, 128};
constexpr Place kRemovePicture{150, 135};
constexpr Place kDifficultyPlus{300, 188};
constexpr Place kDifficultyMinus{244, 195};
constexpr Place kRotationBox{271, 214};
// Rectangular, classic, curly, fancy.
constexpr Place kStyles[4] = {{220, 155}, {245, 155}, {270, 155}, {295, 153}};

}  // namespace menu_layout
