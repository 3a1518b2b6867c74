// Keeping the player's work: the puzzle and its clock a moment after every finished move and at every
// way out, and the other files the app writes. Every write that fails is told to the player, once for a
// run of failures of the same file.
#pragma once

#include <cstdint>

struct App;

// What the player is told was not kept.
constexpr const char* kPuzzleNotKept = "Your unfinished puzzle";
constexpr const char* kFinishNotKept = "The finish of your puzzle";
constexpr const char* kClockNotKept = "Your puzzle's time and moves";
constexpr const char* kSettingsNotKept = "Your settings";
constexpr const char* kRecordNotKept = "Your record";
constexpr const char* kAssistsNotKept = "Your assists";
constexpr const char* kChoicesNotKept = "Your main menu choices";

// Writes the board's puzzle (for a finished one, the record that offers nothing) and then, for an
// unfinished one, its clock: the clock names the saved game's bytes, so it follows them and is not
// written when they were not. With `tell` a failure is told to the player. False when the puzzle was
// to be written and was not; true when it was written or there was none to write.
bool keepPuzzle(App& app, bool tell = true);
// Writes the settings, unless their file could not be read at start: that one is left as it is, and
// the player told when their settings differ from it. With `tell` a failure is told.
void keepSettings(App& app, bool tell);
// Tells the player that the last replacement of `what` failed, and why; or notes that it was kept.
void tellReplacement(bool written, const char* what);

// Saves the puzzle a moment after a finished move, so that a crash, a kill or a power cut loses at most
// that moment: moves in quick succession are written once.
struct Autosave {
    static constexpr uint32_t kDelay = 500;  // ms from the first move not yet written
    bool pending = false;
    uint32_t movedAt = 0;

    // A move was finished at `now`: a drop that moved something, a turn, an undo or redo, a sort.
    void moved(uint32_t now);
    // The puzzle was written another way, or replaced by another: nothing waits any more.
    void cancel() { pending = false; }
    // Writes the puzzle once its moment has come.
    void poll(App& app, uint32_t now);
};
