/*
 * Hands out pseudo-random values from one global state. While the queue of scripted values holds
 * any, they are drained first and the state is left alone; otherwise each draw advances a 32-bit
 * linear congruential state and returns bits 16 to 30 of it.
 */
#include "platform/random.h"

#include <deque>

namespace {

uint32_t generatorState = 1;
std::deque<uint32_t> scriptedValues;

}  // namespace

void seedRandom(uint32_t seed) { generatorState = seed; }

uint32_t randomState() { return generatorState; }

uint32_t nextRandom() {
    if (!scriptedValues.empty()) {
        const uint32_t value = scriptedValues.front();
        scriptedValues.pop_front();
        return value;
    }
    // Unsigned arithmetic wraps modulo 2^32, which serves as the generator's modulus.
    generatorState = generatorState * 214013u + 2531011u;
    return (generatorState >> 16) & 0x7FFF;
}

uint32_t randomMod(uint32_t n) {
    const uint32_t value = nextRandom();
    return n == 0 ? 0 : value % n;
}

void scriptRandomValues(std::initializer_list<uint32_t> values) {
    scriptedValues.insert(scriptedValues.end(), values.begin(), values.end());
}

void scriptRandomValues(const uint32_t* values, size_t count) {
    scriptedValues.insert(scriptedValues.end(), values, values + count);
}

void clearRandomScript() { scriptedValues.clear(); }

size_t scriptedRandomValuesLeft() { return scriptedValues.size(); }
