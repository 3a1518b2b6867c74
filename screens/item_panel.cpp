/*
 * Lays out, hit-tests and draws the item panel and the notice box in the landscape space. A
 * panel's height is derived from its rows each time it is asked for, so open, hit and draw agree
 * as long as the title and items are not changed between calls. Rows sit kPanelRowHeight apart,
 * below a padding and an optional title row.
 */
#include "screens/item_panel.h"

#include <utility>

#include "gfx/rect_fill.h"
#include "platform/screen_geometry.h"
#include "screens/bitmap_font.h"
#include "screens/menu_colours.h"

namespace {

constexpr uint16_t kPanelColour = 0x0866;  // a deep blue under the menus' yellow text
constexpr uint16_t kBorderColour = 0xEF07;
constexpr uint16_t kInfoColour = 0xFFFF;
constexpr int32_t kPadding = 4;

}  // namespace

void ItemPanel::open(std::string heading, std::vector<PanelItem> rows, int32_t left, int32_t top, int32_t panelWidth) {
    title = std::move(heading);
    items = std::move(rows);
    X = left;
    Y = top;
    width = panelWidth;
    isOpen = true;
}

void ItemPanel::openCentred(std::string heading, std::vector<PanelItem> rows, int32_t panelWidth) {
    // The panel is opened at the origin first because the centred Y needs height(), which depends
    // on the new title and rows.
    open(std::move(heading), std::move(rows), 0, 0, panelWidth);
    X = (kLandscapeWidth - width) / 2;
    Y = (kLandscapeHeight - height()) / 2;
}

int32_t ItemPanel::height() const {
    const int32_t rows = static_cast<int32_t>(items.size()) + (title.empty() ? 0 : 1);
    // A title and three items give 4 × 18 + 2 × 4 = 80.
    return rows * kPanelRowHeight + 2 * kPadding;
}

int32_t ItemPanel::firstRowY() const { return Y + kPadding + (title.empty() ? 0 : kPanelRowHeight); }

int32_t ItemPanel::hit(int32_t tapX, int32_t tapY) const {
    if (!isOpen || tapX < X || tapX >= X + width || tapY < Y || tapY >= Y + height()) return kPanelOutside;
    const int32_t first = firstRowY();
    // A tap on the title row or the top padding picks nothing. So does a tap in the bottom
    // padding, whose row index falls past the last item.
    if (tapY < first) return kPanelNothing;
    // With Y = 100 and a title, the first row starts at 122; a tap at 150 gives (150 − 122) / 18 =
    // 1, the second item.
    const size_t row = static_cast<size_t>((tapY - first) / kPanelRowHeight);
    return row < items.size() ? items[row].id : kPanelNothing;
}

void ItemPanel::draw(Display& display, const BitmapFont& font) const {
    if (!isOpen) return;
    const int32_t h = height();
    fillLandscapeRect(display, X, Y, width, h, kPanelColour);
    outlineLandscapeRect(display, X, Y, width, h, kBorderColour);
    int32_t rowY = Y + kPadding;
    if (!title.empty()) {
        font.drawText(display, title.c_str(), X + (width - font.measure(title.c_str())) / 2, rowY, kInfoColour);
        rowY += kPanelRowHeight;
    }
    for (const PanelItem& item : items) {
        // Items are centred and yellow like the menus' buttons; lines that only inform are white.
        const uint16_t colour = item.id == kPanelNothing ? kInfoColour : kTextColour;
        font.drawText(display, item.text.c_str(), X + (width - font.measure(item.text.c_str())) / 2, rowY, colour);
        rowY += kPanelRowHeight;
    }
}

void Notice::draw(Display& display, const BitmapFont& font, uint32_t now) const {
    if (!showing(now)) return;
    const int32_t w = font.measure(text.c_str()) + 16;
    const int32_t X = (kLandscapeWidth - w) / 2, Y = kLandscapeHeight - kPanelRowHeight - 10;
    fillLandscapeRect(display, X, Y, w, kPanelRowHeight + 4, kPanelColour);
    outlineLandscapeRect(display, X, Y, w, kPanelRowHeight + 4, kBorderColour);
    font.drawText(display, text.c_str(), X + 8, Y + 3, kInfoColour);
}
