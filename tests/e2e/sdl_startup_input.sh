#!/usr/bin/env bash
# Input made while the game starts is kept, in order. The game reads no event until its start-up is done;
# startup_input holds that moment open while the test clicks, types and drags in the window, so all of
# it waits in the queue with the window's first focus event. Once the start-up ends, every press, move,
# release and key comes through, in the order it was made. And the window that appears is the one the
# game keeps: nothing sent to it the moment it appears can be lost with a window that is replaced.
. "$(dirname "$0")/common.bash"

start_xvfb
# Every window mapped on the display from before the game starts: xev on the root window. A property
# set on the root, once xev tells of it, shows that xev has read everything that happened before. xev
# writes through stdio: line by line, or it would tell of it only once its buffer fills.
start_xev() {
    stdbuf -oL xev -root -event substructure -event property >"$WORK/xev.log" 2>&1 &
    XEV=$!
}
start_xev
marks=0
xev_saw_mark() {
    xprop -root -f "_TAVORINEX_MARK$marks" 8s -set "_TAVORINEX_MARK$marks" 1
    grep -qs "(_TAVORINEX_MARK$marks)" "$WORK/xev.log"
}
# Before the game starts nothing is missed by starting xev again, should the first one have ended
# without reading anything (once in a loaded run it never told of the first mark; its log then says why).
xev_started() {
    if ! kill -0 "$XEV" 2>/dev/null; then
        echo "xev ended before it was needed; its log:" >&2
        cat "$WORK/xev.log" >&2
        start_xev
    fi
    xev_saw_mark
}
mark_and_wait() {
    marks=$((marks + 1))
    wait_for 60 "xev to catch up" "$@"
}
mark_and_wait xev_started

GAME_LOG="$WORK/input.log"
"$BUILD/tests/startup_input" "$WORK/go" >"$GAME_LOG" 2>"$WORK/input.err" &
GAME=$!
wait_game_window

# at X Y: the window point of a landscape point, in AT_X and AT_Y.
at() { AT_X=$(($1 * SCALE + SCALE / 2)) AT_Y=$(($2 * SCALE + SCALE / 2)); }
at 40 30
xdotool mousemove --window "$WINDOW" "$AT_X" "$AT_Y" click 1
xdotool key a
at 200 100
xdotool mousemove --window "$WINDOW" "$AT_X" "$AT_Y" mousedown 1
at 220 120
xdotool mousemove --window "$WINDOW" "$AT_X" "$AT_Y" mouseup 1
xdotool key Return
xdotool key Escape
touch "$WORK/go"
wait_for 60 "the input to be read" game_ended
[ "$GAME_STATUS" = 0 ] || fail "startup_input exited $GAME_STATUS: $(cat "$WORK/input.err")"

# Frame points: the landscape point (X, Y) is the frame point (Y, 319 - X).
diff -u --label expected --label read <(printf '%s\n' 'down 30 279' 'up 30 279' 'key 65' 'down 100 119' 'move 120 99' 'up 120 99' 'key 134') "$GAME_LOG" ||
    fail "the input made while the game started did not all come through in order (above)"

mark_and_wait xev_saw_mark
kill "$XEV"
mapped=$(sed -n 's/.*event 0x[0-9a-f]*, window \(0x[0-9a-f]*\), override.*/\1/p' "$WORK/xev.log" | tr '\n' ' ')
kept=$(printf '0x%x' "$WINDOW")
[ "$mapped" = "$kept " ] || fail "the game showed the windows $mapped, not its window $kept alone"
echo "start-up input: ok"
