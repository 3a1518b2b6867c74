#!/usr/bin/env bash
# CPU time of the real game in a real window under Xvfb while nothing moves: the main menu, then a game
# just after it is set up. Prints the share of one core over 10 s for each.
# Usage: bench/idle_cpu.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/../tests/e2e/common.bash"

start_game_in_xvfb

ticks() { awk '{print $14 + $15}' "/proc/$GAME/stat"; }
share() {
    local before after hz
    hz=$(getconf CLK_TCK)
    before=$(ticks)
    sleep 10
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.1f", 100 * t / hz / 10 }'
}

xdotool key --window "$WINDOW" space
wait_state 1
echo "main menu idle: $(share) % of one core"
tap 59 166   # Play
wait_state 5
echo "game idle: $(share) % of one core"
