// The additions on the main menu and the options: deals by code and today's puzzle (a long press on the
// main menu's title opens them; T and D are their keys), the assists (a long press on the options'
// title, or A), and what a new or resumed puzzle starts with.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/extras.h"
#include "game/clock_file.h"
#include "pieces/cut_pattern.h"
#include "platform/file_stream.h"
#include "platform/local_date.h"
#include "platform/random.h"
#include "platform/screen_geometry.h"
#include "screens/main_menu_layout.h"
#include "screens/picture_catalogue.h"

// The deal's picture number indexes kPresetPictures in playDeal, and the index presetOf finds
// becomes a deal's picture, so both ranges must have the same length.
static_assert(kDealPictureCount == kPresetCount, "a deal names one of the preset pictures");

namespace {

// The ids the panels report for their rows, counted from 1.
enum DealItem : int32_t { kItemToday = 1, kItemEnterCode, kItemCloseDeals };
enum AssistItem : int32_t { kItemKeepInSight = 1, kItemOutlines, kItemCloseAssists };

// A finger that moves this many pixels along the strip flicks it; one that moves this far any way is no
// tap.
constexpr int32_t kFlickDistance = 16;

// The titles that open the additions' panels by a long press: the main menu's picture title, the
// options' word.
bool onMainMenuTitle(int32_t X, int32_t Y) { return X >= 60 && X < 260 && Y >= 0 && Y < 30; }
// Both tests take landscape coordinates, as the stylus handlers convert before calling; this box
// is 80 by 24 pixels from (120, 4).
bool onOptionsTitle(int32_t X, int32_t Y) { return X >= 120 && X < 200 && Y >= 4 && Y < 28; }

// The preset and the difficulty of a new game, when it has them.
bool presetOf(const NewGameSettings& settings, uint8_t& picture, uint8_t& difficulty) {
    // A picture given by a full path is no preset, so such a game gets no deal code.
    if (settings.isFullPath) return false;
    // Linear search: a picture not in the table leaves picture at kPresetCount.
    picture = 0;
    while (picture < kPresetCount && settings.picture != kPresetPictures[picture]) ++picture;
    difficulty = 0;
    // Both columns and rows must match a table row; a grid no difficulty uses leaves difficulty at
    // kDifficultyCount.
    while (difficulty < kDifficultyCount && (kDifficultyTable[difficulty][0] != settings.columns ||
                                             kDifficultyTable[difficulty][1] != settings.rows))
        ++difficulty;
    // On false the two outputs may hold out-of-range indices and must not be used.
    return picture < kPresetCount && difficulty < kDifficultyCount;
}

// The position of the mask's highest set bit, the inverse of playDeal's 1u << style: 0b0100 shifts
// to 4, 2, 1 and gives 2. A mask of 0 or of 16 or more gives 3.
uint8_t styleIndex(uint8_t styleMask) {
    uint8_t index = 0;
    while (index < 3 && (styleMask >> index) != 1) ++index;
    return index;
}

std::string checked(const AssistSettings& assists, uint8_t assist, const char* name) {
    // The "(on)" or "(off)" prefix is read when the panel is built, so openAssists is run again
    // after each toggle.
    return std::string(assists.has(assist) ? "(on)  " : "(off)  ") + name;
}

}  // namespace

// The assists are loaded before applyAssists, so the board starts with the saved outline setting.
void GameExtras::startUp(App& app) {
    const os::DeviceTraits device = os::deviceTraits();
    touchScreen = device.touch;
    sharing = device.sharing;
    records.load();
    assists.load();
    applyAssists(app);
    app.gameMenu.preview.settings.load();
}

// Only the outlines assist is copied onto the board here.
void GameExtras::applyAssists(App& app) {
    app.gameMenu.board.outlines = assists.has(kAssistOutlines);
}

// The record key takes the board's piece count as it stands when this runs.
void GameExtras::newPuzzle(App& app, const NewGameSettings& settings, uint32_t seed) {
    const PuzzleBoard& board = app.gameMenu.board;
    // A pending autosave is cancelled before the history and the clock are reset.
    app.autosave.cancel();
    history.clear();
    clock = PlayClock();
    clock.start(os::tickCount());
    wasCompleted = false;
    held = false;
    recordKey = RecordKey{settings.picture, settings.styleMask, static_cast<uint16_t>(board.pieceCount), settings.rotation};
    played = settings;
    playedSeed = seed;
    // played and playedSeed keep what is needed to start this puzzle again.
    replayable = true;
    // Cleared first, so a game with no preset keeps no code from an earlier deal.
    dealCode.clear();
    Deal deal;
    if (presetOf(settings, deal.picture, deal.difficulty)) {
        // A single style bit becomes its index: a mask of 0b0010 gives style 1.
        deal.style = styleIndex(settings.styleMask);
        deal.rotation = settings.rotation;
        deal.seed = seed;
        dealCode = encodeDeal(deal);
    }
}

void GameExtras::resumedPuzzle(App& app) {
    const PuzzleBoard& board = app.gameMenu.board;
    app.autosave.cancel();
    history.clear();
    clock = PlayClock();
    uint32_t elapsed = 0, moves = 0;
    // Both counts start at zero, and the clock gets those unless loadClockFile sets them.
    loadClockFile(elapsed, moves);
    clock.start(os::tickCount(), elapsed, moves);
    wasCompleted = board.completed;
    held = false;
    // A preset is recorded by its name, wherever the game is installed.
    std::string picture = board.picturePath;
    const std::string folder = assetFolder();
    // The installed folder is cut from the front: path "F/a.png" with folder "F/" is recorded as
    // "a.png". An empty folder cuts nothing.
    if (!folder.empty() && picture.compare(0, folder.size(), folder) == 0) picture = picture.substr(folder.size());
    // The low four bits of the flags serve as the style mask, and kRotationOn as the rotation.
    recordKey = RecordKey{picture, static_cast<uint8_t>(board.flags & 0x0F), static_cast<uint16_t>(board.pieceCount),
                          (board.flags & kRotationOn) != 0};
    // The saved game holds no grid size or seed to start its puzzle again from.
    replayable = false;
    dealCode.clear();
}

// Builds the same settings that newPuzzle's encoding came from, and seeds the random generator
// with the deal's seed just before startGame.
void GameExtras::playDeal(App& app, const Deal& deal) {
    NewGameSettings settings;
    settings.picture = kPresetPictures[deal.picture];
    settings.styleMask = static_cast<uint8_t>(1u << deal.style);
    settings.rotation = deal.rotation;
    settings.columns = kDifficultyTable[deal.difficulty][0];
    settings.rows = kDifficultyTable[deal.difficulty][1];
    dealPanel.close();
    codeEntry.close();
    seedRandom(deal.seed);
    app.startGame(settings);
}

// The deal depends only on the local date, turned into a day count.
void GameExtras::playToday(App& app) {
    const LocalDate today = localDate();
    playDeal(app, dealOfTheDay(daysSince1970(today.year, today.month, today.day)));
}

// On a code that does not decode, nothing is closed or started.
bool GameExtras::playCode(App& app, const std::string& code) {
    Deal deal;
    if (!decodeDeal(code, deal)) return false;
    playDeal(app, deal);
    return true;
}

// Runs at most once: the start deal is copied and cleared before it is played. A code that fails
// is reported on stderr and in a message box.
void GameExtras::playStartDeal(App& app) {
    if (startDeal.empty()) return;
    const std::string code = startDeal;
    startDeal.clear();
    if (playCode(app, code)) return;
    std::fprintf(stderr, "The deal code \"%s\" is not a code of any deal.\n", code.c_str());
    const std::string text = "The deal code \"" + code + "\" is not a code of any deal.";
    os::showMessageBox(text.c_str(), "Deal", os::MessageBoxKind::Ok);
}

// Order: a swallowed stylus up, then the open code entry, then the open deal panel, then the long
// press on the title and the strip. True means the message was taken.
bool GameExtras::mainMenuStylus(App& app, uint32_t code, int32_t x, int32_t y) {
    const int32_t X = landscapeX(x, y), Y = landscapeY(x, y);
    // While swallowUp is set, the next stylus up is taken and clears it.
    if (swallowUp && code == os::kMsgStylusUp) {
        swallowUp = false;
        return true;
    }
    // While the code entry is open it takes every stylus message, but only a down acts.
    if (codeEntry.isOpen) {
        if (code != os::kMsgStylusDown) return true;
        const CodeEntryResult r = codeEntry.onTap(X, Y);
        if (r == CodeEntryResult::Cancelled) codeEntry.close();
        else if (r == CodeEntryResult::Confirmed && !playCode(app, codeEntry.text))
            codeEntry.problem = "That is not a deal code";
        return true;
    }
    if (dealPanel.isOpen) {
        if (code != os::kMsgStylusDown) return true;
        const int32_t item = dealPanel.hit(X, Y);
        if (item == kItemToday) playToday(app);
        else if (item == kItemEnterCode) codeEntry.open();
        // A hit on any row closes the panel, including Close; "Enter a code" has already opened
        // the entry.
        if (item != kPanelNothing) dealPanel.close();
        return true;
    }
    notePress(code, onMainMenuTitle(X, Y), PressPlace::MainMenuTitle);
    return flickStrip(app, code, x, y, X, Y);
}

// On a touch screen, a down on the selected slot starts a press. A move of 16 pixels across taps
// an arrow once per press, and an up that neither slid nor moved 16 pixels either way replays the
// tap at the down's raw point. Example: a landing at X 100 that moves to X 84 taps the right
// arrow.
bool GameExtras::flickStrip(App& app, uint32_t code, int32_t x, int32_t y, int32_t X, int32_t Y) {
    MainMenu& menu = app.mainMenu;
    if (code == os::kMsgStylusDown) {
        stripPressed = touchScreen && !menu.sliding && menu.slotHit(menu.selectedSlot, X, Y);
        stripSlid = false;
        stripX = x;
        stripY = y;
        stripLandX = X;
        stripLandY = Y;
        // A down anywhere else returns false, so the menu handles it as usual.
        return stripPressed;
    }
    if (!stripPressed) return false;
    const bool away = std::abs(X - stripLandX) >= kFlickDistance || std::abs(Y - stripLandY) >= kFlickDistance;
    if (code == os::kMsgStylusMove) {
        // A finger moving left brings the next picture in from the right, as the right arrow does.
        if (!stripSlid && std::abs(X - stripLandX) >= kFlickDistance) {
            stripSlid = true;
            const menu_layout::Place arrow = X < stripLandX ? menu_layout::kRightArrow : menu_layout::kLeftArrow;
            const uint32_t point = stylusPointOfPixel(arrow.X + 10, arrow.Y + 10);
            menu.onTap(static_cast<int32_t>(point & 0xFFFF), static_cast<int32_t>(point >> 16));
            app.apply(menu.request);
        }
        return true;
    }
    // Any message other than a move ends the press.
    stripPressed = false;
    if (!stripSlid && !away) {
        menu.onTap(stripX, stripY);
        app.apply(menu.request);
    }
    return true;
}

void GameExtras::openDeals() {
    dealPanel.openCentred("Deals", {{"Today's puzzle", kItemToday}, {"Enter a code", kItemEnterCode},
                                    {"Close", kItemCloseDeals}}, 160);
}

// The open code entry takes every key, even repeats and control keys, before these are filtered
// out.
bool GameExtras::mainMenuKey(App& app, uint32_t keyCode, uint32_t keyData) {
    if (codeEntry.isOpen) {
        const CodeEntryResult r = codeEntry.onKey(keyCode);
        if (r == CodeEntryResult::Cancelled) codeEntry.close();
        else if (r == CodeEntryResult::Confirmed && !playCode(app, codeEntry.text))
            codeEntry.problem = "That is not a deal code";
        return true;
    }
    if ((keyData & (os::kKeyControlBit | os::kKeyRepeatBit)) != 0) return false;
    if (dealPanel.isOpen && keyCode == os::kKeyEscape) {
        dealPanel.close();
        return true;
    }
    // T also works with the deal panel open, since playDeal closes it.
    if (keyCode == 'T') {
        playToday(app);
        return true;
    }
    if (keyCode == 'D') {
        dealPanel.close();
        codeEntry.open();
        return true;
    }
    return false;
}

void GameExtras::openAssists() {
    assistsPanel.openCentred("Assists", {{checked(assists, kAssistKeepInSight, "Keep pieces in sight"), kItemKeepInSight},
                                         {checked(assists, kAssistOutlines, "Outlines"), kItemOutlines},
                                         {"Back", kItemCloseAssists}},
                             220);
}

// Returns false when no panel is open, so the options screen still gets the stylus.
bool GameExtras::optionsStylus(App& app, uint32_t code, int32_t x, int32_t y) {
    const int32_t X = landscapeX(x, y), Y = landscapeY(x, y);
    if (swallowUp && code == os::kMsgStylusUp) {
        swallowUp = false;
        return true;
    }
    if (assistsPanel.isOpen) {
        if (code != os::kMsgStylusDown) return true;
        const int32_t item = assistsPanel.hit(X, Y);
        // Rows other than the two assists map to 0.
        const uint8_t assist = item == kItemKeepInSight ? kAssistKeepInSight
                               : item == kItemOutlines    ? kAssistOutlines
                                                          : 0;
        if (assist != 0) {
            assists.toggle(assist);
            // The assists are saved on each toggle.
            tellReplacement(assists.save(), kAssistsNotKept);
            applyAssists(app);
            // Reopened so the rows show the new state.
            openAssists();
        } else if (item != kPanelNothing) {
            assistsPanel.close();
        }
        return true;
    }
    // While the options wait for a new key, a press on the title is not noted.
    notePress(code, !app.options.waitingForKey && onOptionsTitle(X, Y), PressPlace::OptionsTitle);
    return false;
}

bool GameExtras::optionsKey(App& app, uint32_t keyCode, uint32_t keyData) {
    (void)app;
    // While a new key is awaited, every key goes on to the options.
    if (app.options.waitingForKey || (keyData & os::kKeyRepeatBit) != 0) return false;
    if (assistsPanel.isOpen) {
        if (keyCode == os::kKeyEscape) assistsPanel.close();
        return true;
    }
    // Ctrl+A is left to others.
    if (keyCode == 'A' && (keyData & os::kKeyControlBit) == 0) {
        openAssists();
        return true;
    }
    return false;
}

// Drawn in this order, so the code entry lies over the panel where they meet.
void GameExtras::drawMainMenu(App& app) {
    dealPanel.draw(app.display, app.font);
    codeEntry.draw(app.display, app.font);
}

void GameExtras::drawOptions(App& app) { assistsPanel.draw(app.display, app.font); }
