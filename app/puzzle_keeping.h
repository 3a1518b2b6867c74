// Keeping the player's work: the moment a finished move is written (the puzzle a little after the move,
// moves in quick succession together), and the words of a failed write: what was not kept, told to the
// player once for a run of failures of the same file.
#pragma once

#include <cstdint>

// What the player is told was not kept.
constexpr const char* kPuzzleNotKept = "Your unfinished puzzle";
constexpr const char* kFinishNotKept = "The finish of your puzzle";
constexpr const char* kClockNotKept = "Your puzzle's time and moves";
constexpr const char* kSettingsNotKept = "Your settings";
constexpr const char* kRecordNotKept = "Your record";
constexpr const char* kAssistsNotKept = "Your assists";
constexpr const char* kPreviewNotKept = "Your preview's size and corner";
constexpr const char* kChoicesNotKept = "Your main menu choices";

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
    // True once the moment to write the puzzle has come.
    bool due(uint32_t now) const { return pending && now - movedAt >= kDelay; }
};
