// Shareable deals: a code of 12 letters and digits that stands for one puzzle of a preset picture (the
// picture, the piece style, the difficulty, rotation, and the seed of the random numbers that cut and
// scatter it), so that a friend who types it plays the very same deal. The alphabet leaves out the
// look-alikes 0, O, 1, I and L; a check folded into the code makes a mistyped code fail to decode.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t kDealPictureCount = 8;     // the preset pictures
constexpr uint32_t kDealStyleCount = 4;       // rectangles, classic, curly, fancy
constexpr uint32_t kDealDifficultyCount = 26;  // the main menu's difficulties
constexpr uint32_t kDealCodeLength = 12;

struct Deal {
    uint8_t picture = 0;     // preset 0..7
    uint8_t style = 0;       // 0..3, the main menu's order
    uint8_t difficulty = 0;  // 0..25
    bool rotation = false;
    uint32_t seed = 0;

    bool operator==(const Deal& o) const {
        return picture == o.picture && style == o.style && difficulty == o.difficulty && rotation == o.rotation &&
               seed == o.seed;
    }
};

// The code of a deal; empty when a field is out of range.
std::string encodeDeal(const Deal& deal);
// Reads a code as a player types it: either letter case, spaces and dashes ignored. False, with the deal
// untouched, when it holds another character, has the wrong length or fails its check.
bool decodeDeal(const std::string& text, Deal& deal);
// Today's puzzle: the same deal for everyone on the same calendar day, counted from 1 January 1970.
Deal dealOfTheDay(int32_t daysSince1970);
// The day number of a calendar date (proleptic Gregorian).
int32_t daysSince1970(int32_t year, uint32_t month, uint32_t day);
