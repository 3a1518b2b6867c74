// What the main menu keeps from one run to the next: the player's own pictures in their place among the
// presets, the selected picture, the style, the difficulty, the rotation choice and the folder of the
// last picture added. They live in "menu_choices.dat" in the data folder, a file of their own, so the
// settings file keeps its eight bytes.
//
// The file, little-endian, version 1:
//   "TVMC", version (16 bits), style (8), difficulty (8), rotation 0 or 1 (8), picture count N (16),
//   selected picture 0..N-1 (16), folder length (16) and its bytes, then N pictures in ring order from
//   the first preset: 0 and the preset's number (8), or 1, the path's length (16) and its bytes.
// Every preset appears once, in order, the first one first; nothing follows the last picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RememberedPicture {
    bool isPersonal = false;
    uint8_t preset = 0;  // the preset's number, for a preset
    std::string path;    // for a player's picture
};

struct MenuChoices {
    uint8_t style = 0;
    uint8_t difficulty = 0;
    bool rotation = false;
    std::vector<RememberedPicture> pictures;  // the catalogue ring from its first preset on
    uint32_t selected = 0;                    // index into pictures
    std::string lastFolder;                   // where the file dialog opens; empty for its own choice
};

bool operator==(const RememberedPicture& a, const RememberedPicture& b);
bool operator==(const MenuChoices& a, const MenuChoices& b);
inline bool operator!=(const MenuChoices& a, const MenuChoices& b) { return !(a == b); }

constexpr const char* kMenuChoicesFile = "menu_choices.dat";
constexpr uint32_t kMenuChoicesLargestFile = 4u << 20;
constexpr uint32_t kMenuChoicesLongestPath = 4096;  // bytes

// False, with `choices` untouched, for bytes that are not a whole, consistent file of version 1.
bool parseMenuChoices(const uint8_t* data, size_t size, MenuChoices& choices);
// The file's bytes; empty when the choices do not fit the format (a path too long, too many pictures).
std::vector<uint8_t> formatMenuChoices(const MenuChoices& choices);

// Reads the file from the data folder. False when there is none or it is damaged: the caller starts from
// its defaults, and the file is left as it is. `unreadable`, when given, is set when a file is there that
// cannot be read (no permission, not a regular file): it holds the player's pictures, so it is named on
// stderr and must not be written over.
bool loadMenuChoices(MenuChoices& choices, bool* unreadable = nullptr);
// Replaces the file atomically; false, with the old file kept, when that fails.
bool saveMenuChoices(const MenuChoices& choices);
