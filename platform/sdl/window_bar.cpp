/*
 * Lays out and draws the window's button bar with SDL and finds the button under a point. fit must
 * run before draw, because draw reads one icon entry for each laid-out button. fit redoes the
 * layout only when the window size changes, and remakes the icon textures only when their side or
 * count changes; destroyIcons frees them.
 */
#include "platform/sdl/window_bar.h"

#include <cstdint>

#include "platform/control_bar.h"
#include "platform/icon_raster.h"

namespace sdl {

namespace {

// Each coverage byte becomes the alpha of a white ARGB pixel, so the icon blends over whatever
// shade the button has. Returns null when rasterizing or texture creation fails, and draw then
// skips that icon.
SDL_Texture* iconTexture(SDL_Renderer* renderer, const char* path, int side) {
    std::vector<uint8_t> coverage;
    if (!rasterizeIcon(path, side, coverage)) return nullptr;
    std::vector<uint32_t> pixels(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) pixels[i] = (static_cast<uint32_t>(coverage[i]) << 24) | 0xFFFFFFu;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), side * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Rect rectOf(const Box& b) { return SDL_Rect{b.x, b.y, b.width, b.height}; }

}  // namespace

void WindowBar::fit(SDL_Renderer* renderer, int windowWidth, int windowHeight) {
    if (windowWidth == width && windowHeight == height) return;
    width = windowWidth;
    height = windowHeight;
    uint32_t count = 0;
    const bar::BarButton* buttons = bar::barButtons(count);
    layout = layOutWindow(windowWidth, windowHeight, static_cast<int>(count));
    // Old indices may name no button in the new layout.
    pressed = hovered = -1;
    // Icons are two thirds of a button's side, so 72-pixel buttons get 48-pixel icons; with no
    // buttons the side is 0.
    const int side = layout.buttons.empty() ? 0 : layout.buttons[0].width * 2 / 3;
    if (side == iconSide && icons.size() == layout.buttons.size()) return;
    destroyIcons();
    iconSide = side;
    for (size_t i = 0; i < layout.buttons.size(); ++i) icons.push_back(iconTexture(renderer, buttons[i].icon, side));
}

void WindowBar::draw(SDL_Renderer* renderer) const {
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const SDL_Rect box = rectOf(layout.buttons[i]);
        const int index = static_cast<int>(i);
        const uint8_t shade = index == pressed ? 96 : index == hovered ? 68 : 44;
        SDL_SetRenderDrawColor(renderer, shade, shade, static_cast<uint8_t>(shade + 12), 255);
        SDL_RenderFillRect(renderer, &box);
        SDL_SetRenderDrawColor(renderer, 110, 116, 132, 255);
        SDL_RenderDrawRect(renderer, &box);
        if (icons[i] == nullptr) continue;
        // A 72-pixel box with 48-pixel icons places each icon 12 pixels in from every edge.
        const SDL_Rect icon{box.x + (box.w - iconSide) / 2, box.y + (box.h - iconSide) / 2, iconSide, iconSide};
        SDL_RenderCopy(renderer, icons[i], nullptr, &icon);
    }
}

int WindowBar::buttonAt(int x, int y) const {
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].contains(x, y)) return static_cast<int>(i);
    return -1;
}

void WindowBar::destroyIcons() {
    for (SDL_Texture* t : icons)
        if (t != nullptr) SDL_DestroyTexture(t);
    icons.clear();
    iconSide = 0;
}

}  // namespace sdl
