// What the game offers beyond the handheld, kept out of the handheld's own screens: undo and redo,
// sorting the pieces, the progress count, the play clock and the moves, the records and the finished
// puzzle's celebration and card, deals by code and today's puzzle, the assists and the preview of the
// finished picture. The app routes the
// game screen's input through here; with none of these used, the game plays and draws exactly as the
// handheld's.
#pragma once

#include <cstdint>
#include <string>

#include "game/board_history.h"
#include "game/deal_code.h"
#include "game/play_clock.h"
#include "game/play_records.h"
#include "screens/celebration.h"
#include "screens/code_entry.h"
#include "screens/item_panel.h"
#include "ui/assist_settings.h"
#include "ui/screen_request.h"

struct App;
struct Piece;

// A press held this long opens an addition's panel: on the game menu's tab (instead of the menu), on
// the main menu's title and on the options' title.
constexpr uint32_t kLongPress = 600;  // ms

enum class PressPlace : uint8_t { None, MenuTab, MainMenuTitle, OptionsTitle };

struct GameExtras {
    BoardHistory history;
    PlayClock clock;
    PlayRecords records;
    AssistSettings assists;
    RecordKey recordKey;
    std::string dealCode;  // the current puzzle's code; empty for a picture of the player's own
    // What the current puzzle was started from, and the random state it was dealt with: the finished
    // card's "Play again" deals it once more, "New deal" anew. Unknown for a resumed puzzle.
    NewGameSettings played;
    uint32_t playedSeed = 0;
    bool replayable = false;
    bool wasCompleted = false;
    bool coveredLastFrame = false;  // something of the additions showed over the last game frame
    uint8_t lastFlags = 0;  // what the last finish changed in the records
    // A group has been held since the stylus went down.
    bool held = false;
    // A press that may become a long press, and the rest of a touch that opened a panel or skipped the
    // celebration, to its stylus up, which nothing else sees.
    PressPlace pressed = PressPlace::None;
    uint32_t pressStart = 0;
    bool swallowUp = false;
    // On a touch screen a press on the middle picture waits for its end: a flick along the strip slides
    // the strip, only a tap starts the game. Where the press went down, as a frame point and landscape.
    bool touchScreen = false;
    bool sharing = false;  // the device can share a deal: the extras panel and the card offer it
    bool stripPressed = false;
    bool stripSlid = false;
    int32_t stripX = 0, stripY = 0, stripLandX = 0, stripLandY = 0;

    ItemPanel extrasPanel;  // the game's extras, opened by a long press on the tab
    ItemPanel card;         // the finished puzzle's card
    ItemPanel dealPanel;    // the main menu's deals, opened by a tap on the title
    ItemPanel assistsPanel; // the options' assists, opened by a tap on the title
    CodeEntry codeEntry;
    Notice notice;
    Celebration celebration;
    std::string startDeal;  // a code from the command line, played at start-up

    // At start-up: the records, the assists and a deal from the command line.
    void startUp(App& app);
    // A new puzzle has just been set up from these settings, the random numbers seeded with `seed`, or a
    // saved one resumed.
    void newPuzzle(App& app, const NewGameSettings& settings, uint32_t seed);
    void resumedPuzzle(App& app);
    // The deal named on the command line, when the game starts without a resumed puzzle.
    void playStartDeal(App& app);
    // Called after every message and frame: the clock follows the window, the screen and the menu.
    void sync(App& app);
    // True while the board holds a puzzle that is not finished: its save gets the clock.
    bool unfinished(const App& app) const;
    // Writes the time and moves beside the saved game just written; false when they were not written.
    bool keepClock();

    // Input. The game screen's go through here always; the main menu's and the options' return true
    // when an addition took them.
    void gameStylus(App& app, uint32_t code, int32_t x, int32_t y);
    void gameKey(App& app, uint32_t keyCode, uint32_t keyData);
    // Steps of the mouse wheel, positive away from the player: each turns the held piece a quarter, as
    // seen clockwise for a step towards the player, the rotate key's way for a step away.
    void gameWheel(App& app, int32_t steps);
    bool mainMenuStylus(App& app, uint32_t code, int32_t x, int32_t y);
    bool mainMenuKey(App& app, uint32_t keyCode, uint32_t keyData);
    bool optionsStylus(App& app, uint32_t code, int32_t x, int32_t y);
    bool optionsKey(App& app, uint32_t keyCode, uint32_t keyData);

    // Drawn over the screens, after them.
    void drawGame(App& app);
    // True when the game frame about to be drawn must be drawn whole: something of the additions shows
    // over it now or did in the last frame, or the outlines are on (drawn with the whole frame only).
    bool coversGame(const App& app) const;
    void drawMainMenu(App& app);
    void drawOptions(App& app);

private:
    // Follows a press on a place that opens a panel when held.
    void notePress(uint32_t code, bool onPlace, PressPlace place);
    void longPress(App& app);
    void openDeals();
    bool flickStrip(App& app, uint32_t code, int32_t x, int32_t y, int32_t X, int32_t Y);
    void undo(App& app);
    void redo(App& app);
    void sortEdges(App& app);
    void spread(App& app);
    void showProgress(App& app);
    void toggleHint(App& app);
    // The preview's key and items: its next size (or hidden), or its next corner; kept at once.
    void changePreview(App& app, bool nextCorner);
    void openExtras(App& app);
    void extrasTap(App& app, int32_t item);
    void finished(App& app);
    void openCard(App& app);
    void playAgain(App& app, bool sameDeal);
    void playDeal(App& app, const Deal& deal);
    void playToday(App& app);
    bool playCode(App& app, const std::string& code);
    void openAssists();
    void applyAssists(App& app);
};
