// The preview of the finished picture over a game: the board's picture at full brightness, reduced to
// the size the player chose, in a thin frame in the chosen corner. The game screen draws it above the
// pieces and below its menu, so that the tab stays in sight and a dimmed board dims it too.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/pixel_format.h"
#include "platform/os.h"
#include "ui/preview_settings.h"

struct Display;
struct PuzzleBoard;

struct PicturePreview {
    static constexpr uint16_t kFrameColour = 0xEF07;  // the panels' border

    PreviewSettings settings;
    std::unique_ptr<uint16_t[]> pixels;  // the reduced picture, upright in the frame as the board shows it
    os::FrameRect box;                   // where the pixels lie in the frame; empty when nothing shows
    // What the pixels were made from: the board's set of pieces and the size.
    uint32_t madeFor = 0;
    int32_t madeWidth = 0;
    int32_t madeHeight = 0;

    // Follows the settings and the board's puzzle: places the preview and makes its pixels again when
    // the puzzle or the size changed. Nothing shows without a puzzle or without memory for the pixels.
    void update(const PuzzleBoard& board, PixelFormat format);
    bool showing() const { return pixels != nullptr && box.left < box.right && box.top < box.bottom; }
    // The box with its frame: all the preview covers.
    os::FrameRect area() const;
    // The frame and the pixels, inside the display's clip rectangle.
    void draw(Display& display) const;
};
