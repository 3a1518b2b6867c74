/*
 * Runs the game screen. init connects the board's progress display, sounds and pixel format to the
 * menu and starts the menu closed. onInput passes stylus and key events to the board only while
 * the menu is closed, then lets onMenuTap act on a stylus up. The chosen colour, the hint flag and
 * the open state feed layers(), which DrawnFrame compares from frame to frame. draw then either
 * repaints everything through drawLayers or repaints only the changed rectangles, in the same
 * layer order: background and hint, pieces, preview, dimming, tab.
 */
#include "game/game_menu.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/progress_bar.h"
#include "pieces/piece_edge.h"
#include "platform/os.h"

namespace {

// The tab column that the hint picture keeps clear of.
constexpr int32_t kTabColumn = 13;

// The hint picture is centred on the frame, clear of the tab column.
int32_t hintLeft(const PuzzleBoard& board) { return std::max<int32_t>((240 - board.pictureWidth) / 2, kTabColumn); }
// For a 200 by 300 picture the hint sits at left 20 and top 10. A 220-wide picture would give a
// left of 10, so it is pushed right to 13.
int32_t hintTop(const PuzzleBoard& board) { return (320 - board.pictureHeight) / 2; }

// Progress callback handed to the board; its context is the GameMenu that init registered, whose
// progress bar and display it draws on.
void showBoardProgress(void* context, int32_t value) {
    GameMenu& menu = *static_cast<GameMenu*>(context);
    showProgress(*menu.progressBar, *menu.display, value);
}

}  // namespace

void GameMenu::init(Display& display, ProgressBar& progressBar, const SoundEffect (&sounds)[kSoundCount]) {
    clickSound = &sounds[kSoundClick];
    this->display = &display;
    this->progressBar = &progressBar;
    board.showProgress = showBoardProgress;
    board.progressContext = this;
    board.glueSound = &sounds[kSoundGlue];
    board.completeSound = &sounds[kSoundComplete];
    board.pixelFormat = display.format;

    loadImage(closedImage, "popup_menu_closed.bmp", display.format);
    loadImage(openImage, "popup_menu.bmp", display.format);
    // Without its pictures the menu must still open, close, abandon and quit.
    keepDesignedSize(closedImage, 13, 41);
    keepDesignedSize(openImage, 99, 41);
    // Set to open so that toggle flips it to closed and also points currentImage at the closed
    // picture, placed at the corner.
    isOpen = true;
    toggle();

    // Both edges of every area count; where two areas share a column the one tested first wins.
    const uint16_t openHeight = openImage.height;
    // The open-menu columns from the left are colour 13–31, hint 31–48, abort 48–64, minimise
    // 64–80 and quit 80–98. The toggle area is the closed tab's own rectangle at the corner.
    abortArea = Button{48, 0, 16, openHeight, kMenuActed};
    colourArea = Button{13, 0, 18, openHeight, kMenuActed};
    minimiseArea = Button{64, 0, 16, openHeight, kMenuActed};
    quitArea = Button{80, 0, 18, openHeight, kMenuActed};
    hintArea = Button{31, 0, 17, openHeight, kMenuHintToggled};
    toggleArea = Button{0, 0, closedImage.width, closedImage.height, kMenuActed};
}

void GameMenu::leaveOutMinimise() {
    // Acts at most once; any later call finds minimiseOffered false.
    if (!minimiseOffered) return;
    minimiseOffered = false;
    const int32_t cut = minimiseArea.x, cutWidth = minimiseArea.width;
    // Quit moves left by the removed width, for example 80 − 16 = 64, onto the freed column.
    quitArea.x = static_cast<uint16_t>(quitArea.x - cutWidth);
    minimiseArea = Button{0, 0, 0, 0, kMenuActed};
    const int32_t width = openImage.width, height = openImage.height;
    // Without pixels, or when the picture is too narrow to hold the cut column, only the tap areas
    // change.
    if (openImage.pixels == nullptr || width < cut + cutWidth) return;
    const int32_t narrower = width - cutWidth;
    std::unique_ptr<uint16_t[]> pixels(new uint16_t[static_cast<size_t>(narrower) * height]);
    // Each row keeps the columns before the cut and shifts the ones after it left. For width 99,
    // columns 0–63 stay, 80–98 move to 64–82, and the picture becomes 83 wide.
    for (int32_t row = 0; row < height; ++row) {
        const uint16_t* from = openImage.pixels.get() + row * width;
        uint16_t* to = pixels.get() + row * narrower;
        std::copy(from, from + cut, to);
        std::copy(from + cut + cutWidth, from + width, to + cut);
    }
    openImage.pixels = std::move(pixels);
    // The old alpha plane was laid out for the wider picture, so it is dropped.
    openImage.alpha.reset();
    openImage.setSize(static_cast<uint16_t>(narrower), static_cast<uint16_t>(height));
}

void GameMenu::toggle() {
    isOpen = !isOpen;
    currentImage = isOpen ? &openImage : &closedImage;
    currentImage->x = 0;
    currentImage->y = 0;
}

void GameMenu::playClick() const {
    if (clickSound != nullptr) clickSound->play();
}

void GameMenu::chooseBackground() {
    // The chooser opens on the current background.
    uint32_t bgr = chooserFromColour(chosenColour);
    // chosenColour changes only when the chooser reports a choice; onInput then copies it into
    // appliedColour.
    if (os::chooseColour(bgr)) chosenColour = colourFromChooser(bgr);
}

int32_t GameMenu::onMenuTap(uint32_t code, int32_t x, int32_t y) {
    // Every area acts on stylus up only, so stylus down and move never trigger a menu item.
    if (code != os::kMsgStylusUp) return kMenuNothing;
    // Abort closes the menu, colour and minimise leave it open, quit returns without closing it,
    // and hint closes it.
    if (isOpen && abortArea.hit(x, y) != -1) {
        // The puzzle stays the current one: the app keeps it and offers it again at the next Play.
        request = ScreenRequest::show(kScreenMainMenu);
        toggle();
        playClick();
        return kMenuActed;
    }
    if (isOpen && colourArea.hit(x, y) != -1) {
        playClick();
        chooseBackground();
        return kMenuActed;
    }
    if (isOpen && minimiseOffered && minimiseArea.hit(x, y) != -1) {
        playClick();
        os::hideWindow();
        return kMenuActed;
    }
    if (isOpen && quitArea.hit(x, y) != -1) {
        playClick();
        return kMenuQuit;
    }
    if (isOpen && hintArea.hit(x, y) != -1) {
        playClick();
        toggle();
        return kMenuHintToggled;
    }
    // Tested last and in either state: a tap on the tab opens the closed menu or closes the open
    // one. A tap elsewhere while the menu is open changes nothing.
    if (toggleArea.hit(x, y) != -1) {
        toggle();
        playClick();
        return kMenuActed;
    }
    return kMenuNothing;
}

void GameMenu::onInput(uint32_t code, int32_t x, int32_t y) {
    // Cleared first, so lastDrop describes only this stylus up's drop, and nothing when the menu
    // took it.
    if (code == os::kMsgStylusUp) lastDrop = {};
    // Pieces react only while the menu is closed; an open menu sends every event straight to
    // onMenuTap.
    if (!isOpen) {
        switch (code) {
            case os::kMsgStylusDown:
                if (board.grabAt(x, y)) return;
                break;
            case os::kMsgStylusMove:
                if (board.dragTo(x, y)) return;
                break;
            case os::kMsgStylusUp: {
                // Lifting the stylus over the tab while dragging opens the menu and drops the group.
                onMenuTap(code, x, y);
                // The drop follows the tap even when the tap opened the menu. Returning when
                // something dropped or the menu opened keeps onMenuTap from acting a second time
                // below.
                lastDrop = board.drop();
                if (lastDrop.dropped || isOpen) return;
                break;
            }
            case os::kMsgKeyDown:
                // Without rotation the key falls through to onMenuTap, which ignores it.
                if (rotationEnabled) {
                    board.turnGrabbed();
                    return;
                }
                break;
            default:
                break;
        }
    }
    const int32_t r = onMenuTap(code, x, y);
    if (r == kMenuQuit) {
        request = ScreenRequest::quit();
        return;
    }
    if (r == kMenuHintToggled) {
        board.showHint = !board.showHint;
        return;
    }
    // A colour picked by chooseBackground during onMenuTap takes effect here, in the same call.
    if (chosenColour != appliedColour) appliedColour = chosenColour;
}

void GameMenu::endGame() {
    // Saved before release, while the board still holds the puzzle.
    board.save();
    board.release();
}

SceneLayers GameMenu::layers() const {
    SceneLayers l;
    l.colour = appliedColour;
    if (board.showHint && board.hintPicture != nullptr) {
        l.hint = board.hintPicture.get();
        const int32_t left = hintLeft(board), top = hintTop(board);
        l.hintBox = os::FrameRect{left, top, left + board.pictureWidth, top + board.pictureHeight};
    }
    if (preview.showing()) {
        l.preview = preview.pixels.get();
        l.previewBox = preview.box;
    }
    // The open menu dims everything behind it, so opening or closing it changes the layers and
    // redraws the whole frame.
    l.dimmed = isOpen;
    l.tab = currentImage;
    l.tabBox = os::FrameRect{currentImage->x, currentImage->y, currentImage->x + currentImage->width,
                             currentImage->y + currentImage->height};
    return l;
}

void GameMenu::draw(Display& display) {
    // Updated first so that layers() sees this frame's preview.
    preview.update(board, display.format);
    ChangedArea& changed = display.changed;
    if (!drawn.takeChanges(display, board, layers(), changed)) {
        changed.setWhole();
        drawLayers(display);
        return;
    }
    // The rectangles never overlap, so each can be drawn layer by layer across all of them: every piece
    // is visited once, in the order drawn, and drawn into the rectangles its box meets.
    const os::FrameRect whole = display.clip;
    const uint32_t count = changed.count;
    for (uint32_t i = 0; i < count; ++i) {
        display.clip = changed.rects[i];
        drawBackground(display);
    }
    for (uint32_t k = 0; k < drawn.drawnCount; ++k) {
        const uint16_t piece = drawn.order[k];
        const os::FrameRect& box = drawn.looks[piece].box;
        for (uint32_t i = 0; i < count; ++i) {
            if (isEmpty(intersection(box, changed.rects[i]))) continue;
            display.clip = changed.rects[i];
            board.pieces[piece].drawAlone(display);
        }
    }
    const os::FrameRect previewArea = preview.area();
    for (uint32_t i = 0; i < count; ++i) {
        display.clip = changed.rects[i];
        // The preview is drawn only into rectangles it meets. Dimming and the tab go into every
        // rectangle, because dimming covers the whole clip.
        if (!isEmpty(intersection(previewArea, changed.rects[i]))) preview.draw(display);
        drawMenu(display);
    }
    // Restores the clip so that later drawing is not confined to the last rectangle.
    display.clip = whole;
}

void GameMenu::drawBackground(Display& display) {
    fillBackBuffer(display, appliedColour);
    if (board.showHint && board.hintPicture != nullptr) {
        const int32_t w = board.pictureWidth, h = board.pictureHeight;
        display.blits->blitOpaque(display, hintLeft(board), hintTop(board), w, h, w, 0, 0, board.hintPicture.get());
    }
}

void GameMenu::drawMenu(Display& display) {
    // Dimming comes before the tab, so the tab itself stays undimmed.
    if (isOpen) dimBackBuffer(display);
    drawImageKeyed(*currentImage, display);
}

void GameMenu::drawLayers(Display& display) {
    drawBackground(display);
    // With no draw order there are no pieces to draw, so only the background, preview and menu
    // appear.
    if (board.drawOrder != nullptr) {
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            Piece* piece = board.drawOrder[i];
            // Only leaders are drawn. An outline is added only for a leader with no next piece,
            // which is a piece standing alone.
            if (!piece->isLeader) continue;
            piece->draw(display);
            if (board.outlines && piece->next == nullptr) drawPieceEdge(display, *piece);
        }
    }
    preview.draw(display);
    drawMenu(display);
}
