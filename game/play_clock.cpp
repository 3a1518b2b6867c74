#include "game/play_clock.h"

#include <algorithm>
#include <cstdio>

void PlayClock::start(uint32_t now, uint32_t elapsedSoFar, uint32_t movesSoFar) {
    elapsed = elapsedSoFar;
    moves = movesSoFar;
    lastTick = now;
    lastTouch = now;
}

uint32_t PlayClock::elapsedAt(uint32_t now) const {
    if (pauses != 0) return elapsed;
    // Differences of ticks stay right across the tick count's wrap.
    const uint32_t sinceTouch = lastTick - lastTouch;
    const uint32_t idleLeft = kIdleLimit - std::min(kIdleLimit, sinceTouch);
    const uint32_t counted = std::min(now - lastTick, idleLeft);
    return counted > UINT32_MAX - elapsed ? UINT32_MAX : elapsed + counted;
}

void PlayClock::update(uint32_t now) {
    elapsed = elapsedAt(now);
    // Idle time up to the limit has been counted; the rest is never counted, so the touch is moved up
    // with the tick to keep the distance no larger than the limit.
    const uint32_t sinceTouch = std::min(kIdleLimit, lastTick - lastTouch);
    const uint32_t step = now - lastTick;
    lastTick = now;
    lastTouch = now - std::min(kIdleLimit, sinceTouch + std::min(step, kIdleLimit));
}

void PlayClock::touch(uint32_t now) {
    update(now);
    lastTouch = now;
}

void PlayClock::addMove(uint32_t now) {
    touch(now);
    if (moves != UINT32_MAX) ++moves;
}

void PlayClock::setPaused(uint8_t reason, bool paused, uint32_t now) {
    update(now);
    pauses = static_cast<uint8_t>(paused ? pauses | reason : pauses & ~reason);
}

void formatPlayTime(uint32_t ms, char (&text)[16]) {
    const uint32_t seconds = ms / 1000;
    const uint32_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours > 0) std::snprintf(text, sizeof text, "%u:%02u:%02u", hours, minutes, rest);
    else std::snprintf(text, sizeof text, "%u:%02u", minutes, rest);
}
