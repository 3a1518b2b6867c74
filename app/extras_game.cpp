// The additions on the game screen: undo and redo around every gesture, sorting, progress, the clock,
// the extras panel opened by a long press on the menu's tab, and the finished puzzle's celebration and
// card.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/extras.h"
#include "game/board_progress.h"
#include "game/clock_file.h"
#include "game/piece_sorting.h"
#include "platform/random.h"
#include "platform/screen_geometry.h"
#include "platform/unkept_notice.h"

namespace {

// Item numbers that the extras panel's hit returns, counted from 1, so kItemShare is 9. That is
// why the card can use it for its share row without meeting its own kCardPlayAgain (1) and
// kCardNewDeal (2).
enum ExtrasItem : int32_t {
    kItemUndo = 1,
    kItemRedo,
    kItemEdges,
    kItemSpread,
    kItemProgress,
    kItemPreview,
    kItemPreviewCorner,
    kItemClose,
    kItemShare,
};
// The card's share row is the panel's kItemShare.
enum CardItem : int32_t { kCardPlayAgain = 1, kCardNewDeal };

// A frame point on the menu's tab: the rectangle from the origin, half-open, so x == kMenuTabWidth
// is already off the tab.
bool onTab(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kMenuTabWidth && y < kMenuTabHeight; }

// A panel at least `least` wide, wide enough that its longest line (a deal's code) keeps clear of its frame.
int32_t panelWidth(const BitmapFont& font, const std::string& title, const std::vector<PanelItem>& items,
                   int32_t least) {
    // The width grows to fit the title and each line plus the margin, then is capped eight short
    // of the landscape width. For example, with least 190 and a deal line measuring 200, the width
    // is 216.
    constexpr int32_t kMargin = 16;
    int32_t width = std::max(least, font.measure(title.c_str()) + kMargin);
    for (const PanelItem& item : items) width = std::max(width, font.measure(item.text.c_str()) + kMargin);
    return std::min(width, kLandscapeWidth - 8);
}

// formatPlayTime writes into the local buffer, and the text is returned as a std::string so it
// outlives the buffer.
std::string timeText(uint32_t ms) {
    char text[16];
    formatPlayTime(ms, text);
    return text;
}

}  // namespace

// Called after every message and frame, so the clock's pause reasons follow the screen, the menus,
// the window's activity and its focus. A press held still sends no messages, so the long press is
// also timed here.
void GameExtras::sync(App& app) {
    const uint32_t now = os::tickCount();
    const PuzzleBoard& board = app.gameMenu.board;
    const bool playing = app.screenState == kScreenGame && board.active && !board.completed;
    clock.setPaused(kPausedByMenu, !playing || app.gameMenu.isOpen || extrasPanel.isOpen, now);
    clock.setPaused(kPausedHidden, !app.active, now);
    clock.setPaused(kPausedUnfocused, app.suspended, now);
    if (pressed != PressPlace::None && now - pressStart >= kLongPress) longPress(app);
}

// A stylus down starts timing only on the place. An up, or any message off the place, ends the
// press. A move that stays on the place keeps it.
void GameExtras::notePress(uint32_t code, bool onPlace, PressPlace place) {
    if (code == os::kMsgStylusDown) {
        pressed = onPlace ? place : PressPlace::None;
        pressStart = os::tickCount();
    } else if (code == os::kMsgStylusUp || !onPlace) {
        pressed = PressPlace::None;
    }
}

// The press is cleared first, so it fires once. The panel opens only if the screen it was made on
// still shows. swallowUp is set only when a panel opened, so the rest of that touch is not taken
// as a tap.
void GameExtras::longPress(App& app) {
    const PressPlace place = pressed;
    pressed = PressPlace::None;
    if (place == PressPlace::MenuTab && app.screenState == kScreenGame && !app.gameMenu.isOpen) openExtras(app);
    else if (place == PressPlace::MainMenuTitle && app.screenState == kScreenMainMenu) openDeals();
    else if (place == PressPlace::OptionsTitle && app.screenState == kScreenOptions) openAssists();
    else return;
    swallowUp = true;
}

// Checked in order: skipping the celebration, swallowing the rest of a touch, the card, the extras
// panel, and only then the board.
void GameExtras::gameStylus(App& app, uint32_t code, int32_t x, int32_t y) {
    const uint32_t now = os::tickCount();
    GameMenu& menu = app.gameMenu;
    PuzzleBoard& board = menu.board;
    // A touch during the celebration skips it to the card and is its own to the stylus up; the card gives
    // way to the next touch, which the game then takes as always.
    if (code == os::kMsgStylusDown && celebration.active) {
        celebration.end();
        openCard(app);
        swallowUp = true;
        return;
    }
    // With the panel closed, every message up to and including the stylus up belongs to the touch
    // that skipped the celebration or used the card. With the panel open, its branch below clears
    // swallowUp itself.
    if (swallowUp && !extrasPanel.isOpen) {
        if (code == os::kMsgStylusUp) swallowUp = false;
        return;
    }
    // The card reacts to the stylus down. A touch that only closes it falls through to the board
    // below, which takes it as an ordinary touch.
    if (code == os::kMsgStylusDown && card.isOpen) {
        // The card's share row shares and keeps the card; any other touch takes the card away, Play again
        // and New deal starting the next puzzle.
        const int32_t item = card.hit(landscapeX(x, y), landscapeY(x, y));
        if (item == kItemShare) {
            os::shareDeal(dealCode.c_str());
            swallowUp = true;
            return;
        }
        card.close();
        if (item == kCardPlayAgain || item == kCardNewDeal) {
            swallowUp = true;
            playAgain(app, item == kCardPlayAgain);
            return;
        }
    }
    // Panel items act on the stylus up, and not while swallowing. The long press that opened the
    // panel ends in an up that must not tap whatever item lies under the finger.
    if (extrasPanel.isOpen) {
        if (code == os::kMsgStylusUp && !swallowUp) {
            const int32_t item = extrasPanel.hit(landscapeX(x, y), landscapeY(x, y));
            if (item == kPanelOutside) extrasPanel.close();
            else extrasTap(app, item);
        }
        if (code == os::kMsgStylusUp) swallowUp = false;
        return;
    }
    // The tab counts as a press place only while the game menu is closed.
    notePress(code, !menu.isOpen && onTab(x, y), PressPlace::MenuTab);

    const bool playing = !menu.isOpen && board.active;
    // The board is recorded before the menu handles the down, so the undo step holds the state
    // from before the gesture.
    if (playing && code == os::kMsgStylusDown) history.begin(board);
    menu.onInput(code, x, y);
    // Read after the input: whether this down grabbed a group decides if the matching up ends a
    // gesture.
    if (playing && code == os::kMsgStylusDown) held = board.grabbedGroup() != nullptr;
    // Only a commit that found a change counts. The clock's move count also needs drop.moved,
    // while the autosave is scheduled for any committed change.
    if (code == os::kMsgStylusUp && held) {
        const DropResult& drop = menu.lastDrop;
        if (assists.has(kAssistKeepInSight) && drop.dropped) uncoverLoosePieces(board, *drop.group);
        if (history.commit(board)) {
            if (drop.moved) clock.addMove(now);
            app.autosave.moved(now);
        }
        held = false;
        // A join that finishes the puzzle is not announced here, because finished announces the
        // completion instead.
        if (drop.joined && !board.completed) os::announce(progressText(boardProgress(board)).c_str());
    }
    clock.touch(now);
    // Edge detection: finished runs only on the frame where completed turns from false to true.
    if (board.completed && !wasCompleted) finished(app);
    wasCompleted = board.completed;
}

// The rotate key is checked before the menu test, so it reaches the menu even while the menu is
// open.
void GameExtras::gameKey(App& app, uint32_t keyCode, uint32_t keyData) {
    const uint32_t now = os::tickCount();
    GameMenu& menu = app.gameMenu;
    const bool repeat = (keyData & os::kKeyRepeatBit) != 0;
    // The rotate key keeps its meaning whatever it is, with or without a modifier.
    if (keyCode == app.settings.rotateKey) {
        if (repeat) return;
        // Computed before onInput, because the input may change the menu or the grab that this
        // depends on.
        const bool turns = !menu.isOpen && menu.rotationEnabled && menu.board.grabbedGroup() != nullptr;
        menu.onInput(os::kMsgKeyDown, 0, 0);
        if (turns) {
            clock.addMove(now);
            app.autosave.moved(now);
        } else {
            clock.touch(now);
        }
        return;
    }
    if (menu.isOpen) return;
    clock.touch(now);
    // Escape closes the extras panel and the card together.
    if ((extrasPanel.isOpen || card.isOpen) && keyCode == os::kKeyEscape) {
        extrasPanel.close();
        card.close();
        return;
    }
    // Ctrl+Z or Backspace without Ctrl undoes, and Ctrl+Y or Ctrl+Shift+Z redoes. Any other Ctrl
    // key and any auto-repeat stop here, so the letter keys act only when pressed plainly. Shift+V
    // moves the preview's corner instead of stepping its size.
    const bool ctrl = (keyData & os::kKeyControlBit) != 0, shift = (keyData & os::kKeyShiftBit) != 0;
    if ((ctrl && !shift && keyCode == 'Z') || (!ctrl && keyCode == os::kKeyBackspace)) undo(app);
    else if (ctrl && (keyCode == 'Y' || (shift && keyCode == 'Z'))) redo(app);
    else if (ctrl || repeat) return;
    else if (keyCode == 'E') sortEdges(app);
    else if (keyCode == 'S') spread(app);
    else if (keyCode == 'P') showProgress(app);
    else if (keyCode == 'V') changePreview(app, shift);
    else if (keyCode == 'H') toggleHint(app);
}

// As the game menu's hint item, without opening the menu.
void GameExtras::toggleHint(App& app) {
    // Without a hint picture the key does nothing.
    PuzzleBoard& board = app.gameMenu.board;
    if (board.hintPicture != nullptr) board.showHint = !board.showHint;
}

// The wheel acts only while a group is held, rotation is on and neither the menu nor the panel is
// open.
void GameExtras::gameWheel(App& app, int32_t steps) {
    GameMenu& menu = app.gameMenu;
    if (menu.isOpen || extrasPanel.isOpen || !menu.rotationEnabled || menu.board.grabbedGroup() == nullptr) return;
    const uint32_t now = os::tickCount();
    // The rotate key turns anticlockwise as seen: three of its turns make one clockwise.
    const int32_t quarters = steps > 0 ? 1 : 3;
    // Four steps bring the piece back: more in one message turn it no further.
    for (int32_t step = 0; step < std::min(std::abs(steps), 4); ++step) {
        // Each step is counted as one move, however many quarter turns it takes. For example,
        // steps = -6 gives min(6, 4) = 4 steps of three quarter turns each: 12 turns and 4 moves.
        for (int32_t q = 0; q < quarters; ++q) menu.board.turnGrabbed();
        clock.addMove(now);
    }
    app.autosave.moved(now);
}

// The autosave is scheduled only when something was undone. wasCompleted is set from the board, so
// a later stylus message does not mistake the state for a new finish.
void GameExtras::undo(App& app) {
    if (history.undo(app.gameMenu.board)) app.autosave.moved(os::tickCount());
    else notice.show("Nothing to undo", os::tickCount());
    wasCompleted = app.gameMenu.board.completed;
    // The finish taken back takes its celebration and card with it.
    if (!wasCompleted) {
        celebration.end();
        card.close();
    }
}

// Because wasCompleted follows the board here, redoing the finishing move does not run finished
// again: no second celebration and no second record entry.
void GameExtras::redo(App& app) {
    if (history.redo(app.gameMenu.board)) app.autosave.moved(os::tickCount());
    else notice.show("Nothing to redo", os::tickCount());
    wasCompleted = app.gameMenu.board.completed;
}

// The layout counts as one undo step. When nothing moved, the recording is cancelled, so no empty
// step is left behind.
void GameExtras::sortEdges(App& app) {
    PuzzleBoard& board = app.gameMenu.board;
    history.begin(board);
    if (layOutEdges(board)) {
        history.commit(board, true);
        app.autosave.moved(os::tickCount());
    } else {
        history.cancel();
    }
}

void GameExtras::spread(App& app) {
    PuzzleBoard& board = app.gameMenu.board;
    history.begin(board);
    if (spreadCovered(board)) {
        history.commit(board, true);
        app.autosave.moved(os::tickCount());
    } else {
        history.cancel();
    }
}

void GameExtras::showProgress(App& app) {
    notice.show(progressText(boardProgress(app.gameMenu.board)), os::tickCount());
}

// The preview's setting is written at once, and a failed write is told to the player.
void GameExtras::changePreview(App& app, bool nextCorner) {
    PreviewSettings& preview = app.gameMenu.preview.settings;
    if (nextCorner) preview.nextCorner();
    else preview.step();
    tellReplacement(preview.save(), kPreviewNotKept);
}

// The panel is built anew each time, so its time and move lines are read at opening. Lines with
// kPanelNothing only show information.
void GameExtras::openExtras(App& app) {
    const uint32_t now = os::tickCount();
    static const char* const kPreviewSizes[PreviewSettings::kSizeSteps] = {"small", "medium", "large"};
    const PreviewSettings& preview = app.gameMenu.preview.settings;
    std::vector<PanelItem> items = {{"Undo", kItemUndo},     {"Redo", kItemRedo},
                                    {"Edges", kItemEdges},   {"Spread", kItemSpread},
                                    {"Progress", kItemProgress}};
    // sizeStep indexes the table of PreviewSettings::kSizeSteps names.
    items.push_back({std::string("Preview: ") + (preview.shown ? kPreviewSizes[preview.sizeStep] : "off"), kItemPreview});
    items.push_back({"Preview corner", kItemPreviewCorner});
    items.push_back({"Time " + timeText(clock.elapsedAt(now)), kPanelNothing});
    items.push_back({"Moves " + std::to_string(clock.moves), kPanelNothing});
    if (!dealCode.empty()) items.push_back({"Deal " + dealCode, kPanelNothing});
    if (!dealCode.empty() && sharing) items.push_back({"Share the deal", kItemShare});
    items.push_back({"Close", kItemClose});
    // Below the tab, at the screen's right edge.
    const int32_t width = panelWidth(app.font, "", items, 190);
    // The panel's right edge lies four pixels in from the landscape screen's edge, at height 14.
    extrasPanel.open("", std::move(items), kLandscapeWidth - 4 - width, 14, width);
}

// Undo and redo leave the panel open for repeated taps. Every other item closes it first.
void GameExtras::extrasTap(App& app, int32_t item) {
    switch (item) {
        case kItemUndo: undo(app); break;
        case kItemRedo: redo(app); break;
        case kItemEdges:
            extrasPanel.close();
            sortEdges(app);
            break;
        case kItemSpread:
            extrasPanel.close();
            spread(app);
            break;
        case kItemProgress:
            extrasPanel.close();
            showProgress(app);
            break;
        // Closed, so that the player sees at once what the item did.
        case kItemPreview:
        case kItemPreviewCorner:
            extrasPanel.close();
            changePreview(app, item == kItemPreviewCorner);
            break;
        case kItemClose: extrasPanel.close(); break;
        case kItemShare:
            extrasPanel.close();
            os::shareDeal(dealCode.c_str());
            break;
        default: break;
    }
    // Reopening refreshes the time and move lines after an undo or a redo.
    if (extrasPanel.isOpen) openExtras(app);  // the time and moves again
}

void GameExtras::finished(App& app) {
    const uint32_t now = os::tickCount();
    // Brings the clock up to the moment of the finish, so clock.elapsed holds the final time used
    // below.
    clock.update(now);
    // The finished puzzle leaves the saved game before the records take it: cut short between the two,
    // the game loses one record rather than offer a finished puzzle again.
    app.keepPuzzle();
    // lastFlags stays 0 unless a record was both entered and written. openCard reads it to show
    // "New record!".
    lastFlags = 0;
    if (records.damaged) {
        tellNotKept(kRecordNotKept, "the records file could not be read, and is left as it is");
    } else {
        // A record the file did not take is not shown as one.
        const std::vector<PlayRecord> before = records.entries;
        lastFlags = records.enter(recordKey, clock.elapsed, clock.moves);
        if (lastFlags != 0) {
            const bool written = records.save();
            tellReplacement(written, kRecordNotKept);
            if (!written) {
                records.entries = before;
                lastFlags = 0;
            }
        }
    }
    const std::string said = "Puzzle complete! Time " + timeText(clock.elapsed) + ", moves " + std::to_string(clock.moves);
    os::announce(said.c_str());
    // Once the celebration is no longer running, drawGame ends it and opens the card.
    celebration.begin(now);
}

void GameExtras::openCard(App& app) {
    std::vector<PanelItem> lines;
    lines.push_back({"Time " + timeText(clock.elapsed) + "   Moves " + std::to_string(clock.moves), kPanelNothing});
    // The best line shows only when the records hold an entry for this puzzle's key.
    if (const PlayRecord* best = records.find(recordKey))
        lines.push_back({"Best " + timeText(best->bestTime) + "   Fewest " + std::to_string(best->fewestMoves),
                         kPanelNothing});
    if ((lastFlags & (kNewBestTime | kNewFewestMoves)) != 0) lines.push_back({"New record!", kPanelNothing});
    if (!dealCode.empty()) lines.push_back({"Deal " + dealCode, kPanelNothing});
    // Play again and New deal are offered only for a puzzle whose start settings are known.
    if (replayable) {
        lines.push_back({"Play again", kCardPlayAgain});
        lines.push_back({"New deal", kCardNewDeal});
    }
    if (!dealCode.empty() && sharing) lines.push_back({"Share the deal", kItemShare});
    const int32_t width = panelWidth(app.font, "Puzzle complete!", lines, 200);
    card.openCentred("Puzzle complete!", std::move(lines), width);
}

void GameExtras::playAgain(App& app, bool sameDeal) {
    // A copy, so the settings handed to startGame stay fixed while the new puzzle is set up.
    const NewGameSettings settings = played;
    // startGame takes its seed from the random state. Restoring playedSeed first therefore cuts
    // and scatters the same deal, while without it the deal is new.
    if (sameDeal) seedRandom(playedSeed);
    app.startGame(settings);
}

bool GameExtras::coversGame(const App& app) const {
    const uint32_t now = os::tickCount();
    // coveredLastFrame makes the frame after an overlay vanishes be drawn whole, so no trace of
    // the overlay is left.
    return coveredLastFrame || celebration.active || card.isOpen || extrasPanel.isOpen || notice.showing(now) ||
           app.gameMenu.board.outlines;
}

void GameExtras::drawGame(App& app) {
    const uint32_t now = os::tickCount();
    // A celebration that has run its course turns into the card, just as a touch does.
    if (celebration.active && !celebration.running(now)) {
        celebration.end();
        openCard(app);
    }
    // Outlines are not counted here: coversGame tests them directly, on every frame.
    coveredLastFrame = celebration.active || card.isOpen || extrasPanel.isOpen || notice.showing(now);
    celebration.draw(app.display, now);
    card.draw(app.display, app.font);
    extrasPanel.draw(app.display, app.font);
    notice.draw(app.display, app.font, now);
}

bool GameExtras::unfinished(const App& app) const {
    const PuzzleBoard& board = app.gameMenu.board;
    // A board without pieces counts as not unfinished, so keepPuzzle writes no clock for it.
    return board.active && !board.completed && board.pieces != nullptr;
}

// elapsedAt(now) includes the time still running since the clock's last update.
bool GameExtras::keepClock() { return saveClockFile(clock.elapsedAt(os::tickCount()), clock.moves); }
