/*
 * Builds the help texts as tables of line pointers. The handheld's text points straight at one
 * static table and has no owner. A device's text is composed by appending fixed parts in a set
 * order into a shared vector, picking one of two or three variants of some parts from the device's
 * traits. The HelpText's lines point at that vector's data, and its owner field keeps the vector
 * alive as long as any copy of the HelpText exists. The desktop's text is the device text for a
 * default-constructed set of traits.
 */
#include "screens/help_text.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The handheld's own words, the old picture size limits included, shown exactly as written.
const char* const kHandheldLines[] = {
    "To move a piece, tap it and drag to",
    "another place. If you put together two",
    "adjacent pieces they got stuck. To",
    "rotate a piece, tap it with stylus",
    "pressing the button on your device.",
    "You can choose any preset picture or",
    "your own picture (it must be in bmp",
    "format and not larger than 320x240",
    "and not less than 104x74). You can",
    "add your own pictures by pressing Plus",
    "button under the thumbs and you can",
    "delete any added images (not preset",
    "ones) by pressing Minus button under",
    "the thumbs. The active chosen puzzle",
    "image is highlighted.",
    "You can choose the style of your shape",
    "pieces-rectangular, classic, curly or",
    "fancy figures. You can also set the",
    "number of pieces by pressing button",
    "Minus or Plus near Difficulty. This",
    "option is not valid for fancy style.",
    "If you enable Rotation option, you'll",
    "have not only to move pieces correctly",
    "but also to rotate some or all of",
    "them to fit the original image.",
    "In the menu Options you can regulate",
    "sound volume, screen orientation (Flip",
    "Screen) and choose button on your",
    "device with which you rotate pieces.",
    "During the game you can activate Game",
    "menu by pressing Menu shape button.",
    "You can minimize the puzzle game to",
    "switch to other applications on your",
    "pda, abort doing the current puzzle",
    "and come to the main menu to choose",
    "another picture or to choose",
    "background color for the current",
    "puzzle. You can hide Game menu by",
    "pressing Menu button again.",
    "Have a nice play!",
};

// The help for the device in hand, in parts that follow what it offers; with a mouse, a keyboard and a
// window of its own it is the desktop's help. Each part ends where a sentence ends.
const char* const kPanelAtFirst[] = {
    "Hold the Menu tab in a game for a",
    "moment: its panel has undo, sorting,",
    "the preview, your time and the deal.",
};
// Pointer words for moving and turning. They are picked for any device that is not touch-only, so
// a device with both a touch screen and a pointer gets these.
const char* const kMovingByMouse[] = {
    "To move a piece, press the left mouse",
    "button on it and drag it to another",
    "place. If you put together two",
    "adjacent pieces they get stuck. To",
    "rotate a piece, hold it with the mouse",
    "and click the right button or turn the",
    "wheel (down turns it clockwise), or",
    "press Return or the key chosen in",
    "Options.",
};
// Touch words, picked only when the device has touch and no pointer.
const char* const kMovingByTouch[] = {
    "To move a piece, touch it and drag it",
    "to another place. If you put together",
    "two adjacent pieces they get stuck.",
    "To rotate a piece, hold it with one",
    "finger and tap with a second finger,",
    "twist two fingers, or press the turn",
    "button beside the board.",
};
// The last line ends on "You can add", which runs on into the adding part that follows. That part
// ends on "and you can", which runs on into the first line of kChoices. These three parts must
// stay adjacent and in this order when the text is composed.
const char* const kPictures[] = {
    "You can choose any preset picture or",
    "your own picture, a BMP, JPEG or",
    "PNG file. A BMP picture must be 74",
    "to 320 pixels on each side, and 174",
    "to 560 for both sides together.",
    "A JPEG or PNG picture of up to 200",
    "megapixels is reduced to fit the",
    "screen and must still be at least 74",
    "pixels on each side then. You can add",
};
// Picked whenever the device has a pointer, whatever its touch traits.
const char* const kAddingByDrop[] = {
    "your own pictures by pressing Plus",
    "under the thumbs, or drop a picture",
    "file onto the window, and you can",
};
const char* const kAddingByPlus[] = {
    "your own pictures by pressing Plus",
    "under the thumbs, and you can",
};
const char* const kChoices[] = {
    "delete any added images (not preset",
    "ones) by pressing Minus button under",
    "the thumbs. The active chosen puzzle",
    "image is highlighted.",
    "You can choose the style of your shape",
    "pieces-rectangular, classic, curly or",
    "fancy figures. You can also set the",
    "number of pieces by pressing button",
    "Minus or Plus near Difficulty. This",
    "option is not valid for fancy style.",
    "If you enable Rotation option, you'll",
    "have not only to move pieces correctly",
    "but also to rotate some or all of",
    "them to fit the original image.",
};
// Picked when the device has a keyboard; without one the rotate key goes unmentioned.
const char* const kOptionsWithKey[] = {
    "In the menu Options you can regulate",
    "sound volume, screen orientation (Flip",
    "Screen) and choose the key with which",
    "you rotate pieces.",
};
const char* const kOptionsWithoutKey[] = {
    "In the menu Options you can regulate",
    "sound volume and screen orientation",
    "(Flip Screen).",
};
// Picked whenever the window can be hidden, ahead of the touch and mouse variants. A touch-only
// device with a hidable window therefore still reads of clicking.
const char* const kGameMenuOfWindow[] = {
    "During the game you can open the",
    "Game menu by clicking the Menu tab.",
    "You can minimize the window, leave",
    "the puzzle for the main menu (Play",
    "offers it again) to choose another",
    "picture, or choose background color",
    "for the current puzzle. You can hide",
    "Game menu by clicking the Menu tab",
    "again.",
    "Alt-Enter switches between a window",
    "and full screen.",
};
const char* const kGameMenuByMouse[] = {
    "During the game you can open the",
    "Game menu by clicking the Menu tab.",
    "You can leave the puzzle for the main",
    "menu (Play offers it again) to choose",
    "another picture, or choose background",
    "color for the current puzzle. You can",
    "hide Game menu by clicking the Menu",
    "tab again. Alt-Enter or the button",
    "with four corners beside the board",
    "switches full screen on and off.",
};
const char* const kGameMenuByTouch[] = {
    "During the game you can open the",
    "Game menu by tapping the Menu tab.",
    "You can leave the puzzle for the main",
    "menu (Play offers it again) to choose",
    "another picture, or choose background",
    "color for the current puzzle. You can",
    "hide Game menu by tapping the Menu",
    "tab again. The button with four",
    "corners beside the board switches",
    "full screen on and off.",
};
// Picked when the device keeps its files in a folder; otherwise kKeptOnDevice is used.
const char* const kKeptInFolder[] = {
    "An unfinished puzzle is saved when",
    "you quit. It and your settings are",
    "kept in the tavorinex folder of your",
    "data folder: share in the hidden",
    ".local folder of your home, unless",
    "XDG DATA HOME names another one.",
};
const char* const kKeptOnDevice[] = {
    "An unfinished puzzle is saved when",
    "you quit or leave the page. It and",
    "your settings are kept on this device",
    "for your next visit.",
};
// The keyboard alone decides between this and kExtrasByTouch, so a device with both a keyboard and
// a touch screen reads these.
const char* const kExtrasByKey[] = {
    "Ctrl-Z or Backspace undoes a move,",
    "Ctrl-Y or Ctrl-Shift-Z redoes it. E",
    "lays the edge pieces out along the",
    "screen's edges, S spreads out pieces",
    "that lie hidden, P tells how many",
    "groups are left. Hold the Menu tab",
    "for a moment to reach these by touch,",
    "with the time, the moves and the",
    "code of the deal to share.",
    "V shows the finished picture in a",
    "corner, larger at each press, then",
    "hides it. Shift-V takes it to the",
    "next corner. The panel of the Menu",
    "tab has both as well.",
    "In the main menu T plays today's",
    "puzzle and D takes a deal code, and a",
    "long press on the title offers both.",
    "A long press on the Options title, or",
    "A there, opens the assists.",
    "Without a mouse: the arrow keys move",
    "the highlight in the menus and the",
    "hand in a game. Space or Return picks",
    "up a piece, drops it and works the",
    "highlighted control (while Return is",
    "the rotate key, it turns the piece).",
    "Tab and Shift-Tab jump to the next",
    "and the previous loose piece, Escape",
    "goes back or opens the Game menu.",
    "Here the arrows, Page Up, Page Down",
    "and the mouse wheel scroll the text.",
    "Where the window has room beside the",
    "picture, buttons there do these too.",
};
const char* const kExtrasByTouch[] = {
    "The buttons beside the board open the",
    "Game menu, undo a move, show the hint",
    "picture or the preview, lay the edge",
    "pieces out along the screen's edges,",
    "spread out pieces that lie hidden,",
    "tell how many pieces are joined and",
    "turn the held piece.",
    "Hold the Menu tab for a moment for",
    "redo, the time, the moves and the",
    "code of the deal to share.",
    "In the main menu a long press on the",
    "title offers today's puzzle and deal",
    "codes, and on the Options title it",
    "opens the assists. A flick along the",
    "pictures slides them. Drag this text",
    "with a finger to scroll it.",
};
// Appended for every device, and last, so every composed text ends on the closing greeting.
const char* const kGamepad[] = {
    "A gamepad plays too: the d-pad or the",
    "left stick moves, A picks up, drops",
    "and works, B goes back, X turns the",
    "piece, Y and the right shoulder jump",
    "to the next loose piece, the left",
    "shoulder to the previous one, and",
    "Start opens the Game menu.",
    "Have a nice play!",
};

// Appends each line of a part in order. N is deduced from the array's declared size, so adding a
// line to a part or taking one out needs no count kept by hand; only arrays bind here, not
// pointers.
template <size_t N>
void append(std::vector<const char*>& lines, const char* const (&part)[N]) {
    lines.insert(lines.end(), part, part + N);
}

}  // namespace

HelpText handheldHelpText() {
    HelpText text;
    text.lines = kHandheldLines;
    // The count follows from the table's size: 40 entries. With ten lines shown, the text scrolls
    // down to a top line of 40 − 10 = 30.
    text.count = sizeof kHandheldLines / sizeof kHandheldLines[0];
    return text;
}

// Every part is appended either unconditionally or as one of its variants, so a composed text
// always holds exactly one variant of each part, in the order written below.
HelpText deviceHelpText(const os::DeviceTraits& device) {
    // Touch words where there is no mouse to speak of.
    const bool byTouch = device.touch && !device.pointer;
    // The vector only holds pointers to string literals, which last for the whole program. It is
    // shared so that copies of the returned HelpText can use one table without copying the vector.
    auto lines = std::make_shared<std::vector<const char*>>();
    append(*lines, kPanelAtFirst);
    if (byTouch) append(*lines, kMovingByTouch);
    else append(*lines, kMovingByMouse);
    append(*lines, kPictures);
    if (device.pointer) append(*lines, kAddingByDrop);
    else append(*lines, kAddingByPlus);
    append(*lines, kChoices);
    if (device.keyboard) append(*lines, kOptionsWithKey);
    else append(*lines, kOptionsWithoutKey);
    if (device.hidableWindow) append(*lines, kGameMenuOfWindow);
    else if (byTouch) append(*lines, kGameMenuByTouch);
    else append(*lines, kGameMenuByMouse);
    if (device.filesInFolder) append(*lines, kKeptInFolder);
    else append(*lines, kKeptOnDevice);
    if (device.keyboard) append(*lines, kExtrasByKey);
    else append(*lines, kExtrasByTouch);
    append(*lines, kGamepad);
    HelpText text;
    // The data pointer is taken before the shared pointer is moved into owner. Moving a shared_ptr
    // keeps the same vector, so the pointer stays valid, and owner only gives const access, so the
    // storage is not reallocated through it.
    text.lines = lines->data();
    // Depending on the variants, the text holds between 76 and 99 lines.
    text.count = static_cast<uint32_t>(lines->size());
    text.owner = std::move(lines);
    return text;
}

// The words follow from whatever traits a default-constructed DeviceTraits turns on, not from the
// device actually in use.
HelpText desktopHelpText() { return deviceHelpText(os::DeviceTraits()); }
