/*
 * Keeps the finished-picture preview placed and drawn. update works out where the preview lies in
 * the portrait frame and rebuilds the reduced pixels only when the board's build or the size
 * changed; area and draw then work from box and pixels, so update must run before them.
 */
#include "game/picture_preview.h"

#include <new>

#include "game/puzzle_board.h"
#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/picture_reduction.h"
#include "platform/screen_geometry.h"

void PicturePreview::update(const PuzzleBoard& board, PixelFormat format) {
    // Cleared first, so every early return leaves nothing showing.
    box = {};
    if (!settings.shown || board.brightPicture == nullptr) return;
    // The board's picture is upright in the portrait frame; the player sees it sideways.
    const os::FrameRect seen = settings.box(kLandscapeWidth, kLandscapeHeight, board.pictureHeight,
                                            board.pictureWidth, kMenuTabWidth);
    // Turns the landscape box a quarter: landscape x becomes frame y counted back from
    // kFrameHeight, and landscape y becomes frame x.
    const os::FrameRect inFrame{seen.top, kFrameHeight - seen.right, seen.bottom, kFrameHeight - seen.left};
    const int32_t width = inFrame.right - inFrame.left, height = inFrame.bottom - inFrame.top;
    if (width <= 0 || height <= 0) return;
    if (pixels == nullptr || madeFor != board.builds || madeWidth != width || madeHeight != height) {
        pixels.reset(new (std::nothrow) uint16_t[static_cast<size_t>(width) * height]);
        if (pixels == nullptr ||
            !reducePicture(board.brightPicture.get(), board.pictureWidth, board.pictureHeight, pixels.get(), width,
                           height, format)) {
            // A failed reduction drops the buffer, so the next update tries again.
            pixels.reset();
            return;
        }
        madeFor = board.builds;
        madeWidth = width;
        madeHeight = height;
    }
    box = inFrame;
}

os::FrameRect PicturePreview::area() const {
    if (!showing()) return {};
    return os::FrameRect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
}

void PicturePreview::draw(Display& display) const {
    if (!showing()) return;
    const os::FrameRect outer = area();
    // Top and bottom strips span the full width and the sides only the box's height, so no pixel
    // is filled twice.
    const os::FrameRect edges[4] = {
        {outer.left, outer.top, outer.right, box.top},
        {outer.left, box.bottom, outer.right, outer.bottom},
        {outer.left, box.top, box.left, box.bottom},
        {box.right, box.top, outer.right, box.bottom},
    };
    const os::FrameRect clip = display.clip;
    for (const os::FrameRect& edge : edges) {
        display.clip = intersection(clip, edge);
        if (!isEmpty(display.clip)) fillBackBuffer(display, kFrameColour);
    }
    // The caller's clip is restored after the strips narrowed it.
    display.clip = clip;
    const int32_t width = box.right - box.left, height = box.bottom - box.top;
    display.blits->blitOpaque(display, box.left, box.top, width, height, width, 0, 0, pixels.get());
}
