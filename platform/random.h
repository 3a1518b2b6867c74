// The game's one pseudo-random generator: values 0..32767 from a 32-bit linear congruential state, the
// same sequence for the same seed. The app seeds it once, with the tick count at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

void seedRandom(uint32_t seed);
// The generator's state: seeding with it later draws the same values again (a deal's seed).
uint32_t randomState();
// The next value, 0..32767.
uint32_t nextRandom();
// The next value modulo n. The value is drawn even when n is 0, which gives 0, so that a degenerate
// size never divides by zero and never shifts the values drawn after it.
uint32_t randomMod(uint32_t n);

// Test seam: while scripted values remain, nextRandom hands them out in order instead of running the
// generator (whose state is left untouched). Seeding does not clear the script.
void scriptRandomValues(std::initializer_list<uint32_t> values);
void scriptRandomValues(const uint32_t* values, size_t count);
void clearRandomScript();
size_t scriptedRandomValuesLeft();
