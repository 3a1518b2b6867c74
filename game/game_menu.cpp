#include "game/game_menu.h"

#include "gfx/blit_table.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/progress_bar.h"
#include "pieces/piece_edge.h"
#include "platform/os.h"

namespace {

// The tab column that the hint picture keeps clear of.
constexpr int32_t kTabColumn = 13;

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
    isOpen = true;
    toggle();

    // Both edges of every area count; where two areas share a column the one tested first wins.
    const uint16_t openHeight = openImage.height;
    abortArea = Button{48, 0, 16, openHeight, kMenuActed};
    colourArea = Button{13, 0, 18, openHeight, kMenuActed};
    minimiseArea = Button{64, 0, 16, openHeight, kMenuActed};
    quitArea = Button{80, 0, 18, openHeight, kMenuActed};
    hintArea = Button{31, 0, 17, openHeight, kMenuHintToggled};
    toggleArea = Button{0, 0, closedImage.width, closedImage.height, kMenuActed};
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
    if (os::chooseColour(bgr)) chosenColour = colourFromChooser(bgr);
}

int32_t GameMenu::onMenuTap(uint32_t code, int32_t x, int32_t y) {
    if (code != os::kMsgStylusUp) return kMenuNothing;
    if (isOpen && abortArea.hit(x, y) != -1) {
        // The abandoned puzzle stays the current one until a new game replaces it.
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
    if (isOpen && minimiseArea.hit(x, y) != -1) {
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
    if (toggleArea.hit(x, y) != -1) {
        toggle();
        playClick();
        return kMenuActed;
    }
    return kMenuNothing;
}

void GameMenu::onInput(uint32_t code, int32_t x, int32_t y) {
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
                const bool dropped = board.drop();
                if (dropped || isOpen) return;
                break;
            }
            case os::kMsgKeyDown:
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
    if (chosenColour != appliedColour) appliedColour = chosenColour;
}

void GameMenu::endGame() {
    board.save();
    board.release();
}

void GameMenu::draw(Display& display) {
    fillBackBuffer(display, appliedColour);
    if (board.showHint && board.hintPicture != nullptr) {
        const int32_t w = board.pictureWidth, h = board.pictureHeight;
        int32_t x = (240 - w) / 2;
        if (x < kTabColumn) x = kTabColumn;
        const int32_t y = (320 - h) / 2;
        display.blits->blitOpaque(display, x, y, w, h, w, 0, 0, board.hintPicture.get());
    }
    if (board.drawOrder != nullptr) {
        for (uint32_t i = 0; i < board.pieceCount; ++i) {
            Piece* piece = board.drawOrder[i];
            if (!piece->isLeader) continue;
            piece->draw(display);
            if (board.outlines && piece->next == nullptr) drawPieceEdge(display, *piece);
        }
    }
    if (isOpen) dimBackBuffer(display);
    drawImageKeyed(*currentImage, display);
}
