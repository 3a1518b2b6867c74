// A small panel of text items drawn over a screen in the landscape space: a title, items that a tap
// picks, and lines that only inform. It serves every addition that needs a few choices by touch (the
// game's extras, the deals of the main menu, the assists of the options, the finished puzzle's card);
// the owner decides what a picked item does.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/os.h"

struct BitmapFont;
struct Display;

constexpr int32_t kPanelNothing = -1;  // a tap inside the panel that picks nothing
constexpr int32_t kPanelOutside = -2;  // a tap outside the panel
constexpr int32_t kPanelRowHeight = 18;

struct PanelItem {
    std::string text;
    int32_t id = kPanelNothing;  // kPanelNothing: a line that only informs
};

struct ItemPanel {
    bool isOpen = false;
    std::string title;
    std::vector<PanelItem> items;
    int32_t X = 0;  // landscape top-left corner and width; the height follows from the rows
    int32_t Y = 0;
    int32_t width = 0;

    void open(std::string heading, std::vector<PanelItem> rows, int32_t left, int32_t top, int32_t panelWidth);
    // Centred on the landscape screen.
    void openCentred(std::string heading, std::vector<PanelItem> rows, int32_t panelWidth);
    void close() { isOpen = false; }
    int32_t height() const;
    // The landscape Y of the first item's row; the rows follow kPanelRowHeight apart.
    int32_t firstRowY() const;
    // The id of the item at landscape (tapX, tapY), kPanelNothing or kPanelOutside.
    int32_t hit(int32_t tapX, int32_t tapY) const;
    void draw(Display& display, const BitmapFont& font) const;
};

// One line of text in a dark box at the bottom of the landscape screen, shown for a while: what a key
// or an item reports ("37 of 64 joined").
struct Notice {
    std::string text;
    uint32_t until = 0;  // tick count at which it goes

    void show(std::string line, uint32_t now, uint32_t duration = 2500) {
        os::announce(line.c_str());
        text = std::move(line);
        until = now + duration;
    }
    bool showing(uint32_t now) const { return !text.empty() && static_cast<int32_t>(until - now) > 0; }
    void draw(Display& display, const BitmapFont& font, uint32_t now) const;
};
