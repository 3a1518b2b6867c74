/*
 * Holds a deal code as it is typed and turns taps into the same key codes that onKey takes, so
 * touch and keyboard share one path. onTap maps a landscape point to a keypad cell or one of the
 * two buttons, onKey edits text and clears problem, and draw paints the panel from the same layout
 * constants that onTap hit-tests. Nothing responds while the entry is closed.
 */
#include "screens/code_entry.h"

#include "gfx/rect_fill.h"
#include "screens/bitmap_font.h"
#include "screens/menu_colours.h"

namespace {

// The keypad leaves out 0, 1, I, L and O, but onKey still takes any digit or capital from a
// keyboard.
constexpr char kKeys[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
// The 31 characters plus the delete key fill exactly four rows of kColumns cells.
constexpr int32_t kKeyCount = sizeof kKeys - 1;
constexpr size_t kLongest = 12;
constexpr int32_t kColumns = 8;
constexpr int32_t kCellWidth = 32, kCellHeight = 22;
constexpr int32_t kPanelX = 24, kPanelY = 20, kPanelWidth = 272, kPanelHeight = 200;
// Worked out: kPadX = 24 + (272 - 256) / 2 = 32 and kPadY = 82, so the buttons' row starts at 82 +
// 88 + 6 = 176.
constexpr int32_t kPadX = kPanelX + (kPanelWidth - kColumns * kCellWidth) / 2, kPadY = kPanelY + 62;
constexpr int32_t kButtonsY = kPadY + 4 * kCellHeight + 6;
constexpr uint16_t kPanelColour = 0x0866;
constexpr uint16_t kKeyColour = 0x10CC;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kWarning = 0xFC10;

// The keypad's cells: the 31 characters, then the key that takes one back.
constexpr int32_t kDeleteCell = kKeyCount;

bool inside(int32_t X, int32_t Y, int32_t left, int32_t top, int32_t width, int32_t height) {
    return X >= left && X < left + width && Y >= top && Y < top + height;
}

}  // namespace

void CodeEntry::open() {
    isOpen = true;
    text.clear();
    problem.clear();
}

CodeEntryResult CodeEntry::onTap(int32_t X, int32_t Y) {
    if (!isOpen) return CodeEntryResult::Nothing;
    if (inside(X, Y, kPadX, kPadY, kColumns * kCellWidth, 4 * kCellHeight)) {
        // A tap at (100, 110) gives row (110 - 82) / 22 = 1 and column (100 - 32) / 32 = 2, so
        // cell 10, the key 'C'.
        const int32_t cell = (Y - kPadY) / kCellHeight * kColumns + (X - kPadX) / kCellWidth;
        if (cell == kDeleteCell) return onKey(8);
        if (cell < kKeyCount) return onKey(static_cast<uint32_t>(kKeys[cell]));
        return CodeEntryResult::Nothing;
    }
    // The row below splits into Cancel on the left half and Play on the right, sent as Escape and
    // the central key.
    if (inside(X, Y, kPadX, kButtonsY, 4 * kCellWidth, kCellHeight)) return onKey(27);
    if (inside(X, Y, kPadX + 4 * kCellWidth, kButtonsY, 4 * kCellWidth, kCellHeight)) return onKey(134);
    return CodeEntryResult::Nothing;
}

CodeEntryResult CodeEntry::onKey(uint32_t keyCode) {
    if (!isOpen) return CodeEntryResult::Nothing;
    if (keyCode == 27) return CodeEntryResult::Cancelled;
    // Confirming does not check text, which may be empty and stays as typed for the owner to
    // decode.
    if (keyCode == 134 || keyCode == 13) return CodeEntryResult::Confirmed;
    if (keyCode == 8) {
        if (!text.empty()) text.pop_back();
        // Any change to the code removes the last refusal's message.
        problem.clear();
        return CodeEntryResult::Typed;
    }
    // The virtual-key codes of letters and digits are their upper-case characters.
    const bool letterOrDigit = (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
    // At 12 characters further keys are ignored; lower-case codes also fall outside these ranges.
    if (!letterOrDigit || text.size() >= kLongest) return CodeEntryResult::Nothing;
    text += static_cast<char>(keyCode);
    problem.clear();
    return CodeEntryResult::Typed;
}

void CodeEntry::draw(Display& display, const BitmapFont& font) const {
    if (!isOpen) return;
    darkenLandscapeRect(display, 0, 0, 320, 240);
    fillLandscapeRect(display, kPanelX, kPanelY, kPanelWidth, kPanelHeight, kPanelColour);
    outlineLandscapeRect(display, kPanelX, kPanelY, kPanelWidth, kPanelHeight, kTextColour);
    const char* title = "Enter a deal code";
    font.drawText(display, title, kPanelX + (kPanelWidth - font.measure(title)) / 2, kPanelY + 4, kWhite);
    // The line shows dashes for the characters still to come.
    std::string line = text;
    while (line.size() < kLongest) line += '-';
    fillLandscapeRect(display, kPadX, kPanelY + 22, kColumns * kCellWidth, 18, 0x0000);
    font.drawText(display, line.c_str(), kPanelX + (kPanelWidth - font.measure(line.c_str())) / 2, kPanelY + 23,
                  kTextColour);
    if (!problem.empty())
        font.drawText(display, problem.c_str(), kPanelX + (kPanelWidth - font.measure(problem.c_str())) / 2,
                      kPanelY + 41, kWarning);
    for (int32_t cell = 0; cell <= kDeleteCell; ++cell) {
        const int32_t X = kPadX + cell % kColumns * kCellWidth, Y = kPadY + cell / kColumns * kCellHeight;
        fillLandscapeRect(display, X + 1, Y + 1, kCellWidth - 2, kCellHeight - 2, kKeyColour);
        // For the delete cell kKeys gives its terminator, so the label is replaced by "Del".
        const char label[2] = {kKeys[cell], '\0'};
        const char* shown = cell == kDeleteCell ? "Del" : label;
        font.drawText(display, shown, X + (kCellWidth - font.measure(shown)) / 2, Y + 3, kTextColour);
    }
    const char* labels[2] = {"Cancel", "Play"};
    for (int32_t b = 0; b < 2; ++b) {
        const int32_t X = kPadX + b * 4 * kCellWidth;
        fillLandscapeRect(display, X + 1, kButtonsY + 1, 4 * kCellWidth - 2, kCellHeight - 2, kKeyColour);
        font.drawText(display, labels[b], X + (4 * kCellWidth - font.measure(labels[b])) / 2, kButtonsY + 3,
                      kTextColour);
    }
}
