// The time and moves of the unfinished puzzle, kept in "puzzle_clock" beside the saved game (never
// inside it). The clock names the saved game it belongs to by the size and a hash of its bytes, so that
// a clock left over from another puzzle, or a saved game written without its clock, resumes at zero
// instead of at a time that is not its own.
#pragma once

#include <cstdint>

// Writes the clock for the saved game as it is on disk now, replacing the file atomically. False when
// there is no saved game or nothing was written.
bool saveClockFile(uint32_t elapsed, uint32_t moves);
// The time and moves kept for the saved game on disk; false, with both untouched, when there is no
// whole clock that belongs to it.
bool loadClockFile(uint32_t& elapsed, uint32_t& moves);
