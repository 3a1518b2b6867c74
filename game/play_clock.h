// The play time and the move count of one puzzle. Time is counted on the game's tick count, in
// milliseconds, and runs only while the player can play: not while the game menu is open or the window
// is hidden or without the focus, and not once nothing was touched for a minute (it runs again from the
// next touch). Moves are drops that moved a group and turns.
#pragma once

#include <cstdint>

enum : uint8_t {
    kPausedByMenu = 1,
    kPausedHidden = 2,
    kPausedUnfocused = 4,
};

constexpr uint32_t kIdleLimit = 60000;  // ms without a touch after which the clock stops

struct PlayClock {
    uint32_t elapsed = 0;  // ms of play, counted up to lastTick
    uint32_t moves = 0;
    uint8_t pauses = 0;    // the kPaused bits in force
    uint32_t lastTick = 0;
    uint32_t lastTouch = 0;

    // A new puzzle, or a resumed one with the time and moves it had.
    void start(uint32_t now, uint32_t elapsedSoFar = 0, uint32_t movesSoFar = 0);
    // Counts the time up to now.
    void update(uint32_t now);
    // Any stylus or key input while the game is played.
    void touch(uint32_t now);
    void addMove(uint32_t now);
    void setPaused(uint8_t reason, bool paused, uint32_t now);
    // The time counted up to now, without changing the clock.
    uint32_t elapsedAt(uint32_t now) const;
};

// "12:34" for minutes and seconds, "1:02:03" from an hour on.
void formatPlayTime(uint32_t ms, char (&text)[16]);
