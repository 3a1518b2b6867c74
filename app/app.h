// The game: every object that lives for the whole run, the start-up, the main loop with its screen
// states and message routing, and the shut-down.
#pragma once

#include <cstdint>
#include <string>

#include "app/extras.h"
#include "app/intro.h"
#include "app/keyboard.h"
#include "app/puzzle_keeping.h"
#include "game/game_menu.h"
#include "gfx/display.h"
#include "gfx/figure_masks.h"
#include "gfx/image.h"
#include "gfx/progress_bar.h"
#include "platform/os.h"
#include "platform/sound_effect.h"
#include "screens/bitmap_font.h"
#include "screens/help_screen.h"
#include "screens/main_menu.h"
#include "screens/options_screen.h"
#include "ui/screen_request.h"
#include "ui/settings.h"

constexpr const char* kWindowTitle = "Tavorinex";

struct App {
    // Constructed in this order and destroyed in reverse.
    Display display;
    MainMenu mainMenu;
    OptionsScreen options;
    GameMenu gameMenu;
    HelpScreen help;
    BitmapFont font;
    SoundEffect sounds[kSoundCount];
    ProgressBar progressBar;
    FigureMasks figureMasks;

    // Owned by the entry point: the check boxes lent to the main menu and the options screen, and the
    // intro.
    Image curl;
    Image filledCurl;
    Intro intro;
    // Undo, sorting, the clock and records, deals and assists: what the game adds to the handheld's.
    GameExtras extras;
    // The highlight and the cursor of play without a mouse.
    KeyboardPlay keyboard;
    // The puzzle written a moment after each finished move.
    Autosave autosave;

    // The player's settings: read at start-up, changed through the options screen's requests, written
    // when the player leaves.
    Settings settings;
    // False when the settings file is there but could not be read: it is then never written over, and
    // `readSettings` holds what the game started with.
    bool settingsReadable = true;
    Settings readSettings;

    int32_t screenState = kScreenIntro;
    bool active = false;     // frames are drawn only while the window is active
    bool suspended = false;  // drawing is suspended because the window lost the focus
    bool closedBySystem = false;  // the quit comes from the system closing the window, not the player
    uint32_t lastFrameStamp = 0;
    uint32_t frameTime = 0;
    // The main menu's choices as the data folder holds them (or the menu's own at start when it holds
    // none): written again only when the menu's differ.
    MenuChoices keptChoices;
    // False when the choices' file is there but could not be read: it holds the player's pictures, so it
    // is never written over.
    bool choicesReadable = true;

    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs the game from start-up to quit; returns the exit code.
    int run();
    void windowProcedure(const os::Message& message);
    // One turn of the main loop without a waiting message: draw, present and pace one frame.
    void drawFrame();
    // The player asked to leave: the quit item, the exit button or the window's close button.
    void quitByPlayer();
    // While the board keeps an unfinished puzzle left for the main menu, a new game first asks whether to
    // go on with it: true when the player goes back to it.
    bool offerKeptPuzzle();
    // Saves what quitting by the player saves (the unfinished puzzle, the settings) when the game cannot
    // go on to its quit: the display is lost.
    void keepForNextStart();
    // Writes the board's puzzle (for a finished one, the record that offers nothing) and then, for an
    // unfinished one, its clock, as a quit does and when the player leaves it for the main menu: the clock names the saved game's bytes, so it follows them and is not
    // written when they were not. With `tell` a failure is told to the player. False when the puzzle
    // was to be written and was not; true when it was written or there was none to write.
    bool keepPuzzle(bool tell = true);
    // Writes the settings, unless their file could not be read at start: that one is left as it is, and
    // the player told when their settings differ from it. With `tell` a failure is told.
    void keepSettings(bool tell);
    // Writes the puzzle when a finished move's moment has come.
    void keepMoves();
    // Carries out what a screen asked for after an input or a frame, and clears the request.
    void apply(ScreenRequest& request);
    // Writes the main menu's choices when they differ from the kept ones.
    void keepMenuChoices();
    // The frame point of a stylus message, mirrored when the screen is flipped.
    void mapStylus(uint32_t position, uint32_t& x, uint32_t& y) const;
    // Play: the game screen shows at once, and the main menu again when the picture cannot be opened.
    // An unfinished puzzle kept from the game menu's way to the main menu is offered first.
    void startGame(const NewGameSettings& settings);
    // What the keyboard does by the mouse's routes: a stylus message at a frame point of the screen as
    // drawn (mirrored for the routes when the screen is flipped), and a tap at a landscape point.
    void stylusAt(uint32_t code, int32_t x, int32_t y);
    void tapAt(int32_t X, int32_t Y);

private:
    // False when the game goes no further, with the exit code of the run.
    bool startUp(int& exitCode);
    void routeStylus(uint32_t code, uint32_t position);
    void routeKey(uint32_t keyCode, uint32_t keyData);
};

// Offers the saved puzzle: when the data folder holds one, the player is asked whether to resume it, and
// told when its picture cannot be opened. True when the board holds the resumed puzzle.
// With drawBehind, the puzzle is rebuilt first and drawBehind draws it behind the question.
bool offerSavedPuzzle(PuzzleBoard& board, void (*drawBehind)(void* context) = nullptr, void* context = nullptr);
// The message shown when the picture of a new game cannot be opened.
void reportUnreadablePicture(const std::string& path);

// Takes the settings a request changed as the held ones and sets the sound volume from them; the click
// plays when the request asks for a sample of the new volume.
void takeSettings(Settings& held, const ScreenRequest& request, const SoundEffect& click);

// Entry point shared by the real game and the replay tool; dealCode, when given, is played at once
// unless a saved puzzle is resumed.
int appMain(const char* dealCode = nullptr);
