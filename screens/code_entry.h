// The entry line for a deal code, over the main menu: the characters typed so far and a keypad of the
// code's 31 characters, so that a code is entered by touch as well as by keys. The owner decodes what
// the player confirms.
#pragma once

#include <cstdint>
#include <string>

struct BitmapFont;
struct Display;

// What a tap or a key did.
enum class CodeEntryResult { Nothing, Typed, Confirmed, Cancelled };

struct CodeEntry {
    bool isOpen = false;
    std::string text;     // the characters typed, at most 12
    std::string problem;  // shown under the line: why the last code was refused

    void open();
    void close() { isOpen = false; }
    // A tap at landscape (X, Y).
    CodeEntryResult onTap(int32_t X, int32_t Y);
    // A virtual-key code: letters and digits type, Backspace (8) takes the last one back, Return or the
    // central key (134, 13) confirms, Escape (27) cancels.
    CodeEntryResult onKey(uint32_t keyCode);
    void draw(Display& display, const BitmapFont& font) const;
};
