#!/usr/bin/env bash
# A saved puzzle resumed with its clock: the time and the moves go on from the values kept beside the
# saved game, and a clock kept for another save of the puzzle is not taken (the resumed puzzle counts
# from zero).
. "$(dirname "$0")/common.bash"

code=9ZW3EFQYUPAE        # picture 2, classic pieces, 5 x 5, turned, seed 4242

# "ELAPSED MOVES" from a puzzle_clock: "TVCK", a version byte, then both as 32-bit little-endian numbers.
clock_of() {
    [ "$(head -c 4 "$1")" = "TVCK" ] || fail "$1 is no clock"
    od -An -tu4 -j5 -N8 "$1" | awk '{print $1, $2}'
}

# The landscape point at the centre of the top-most group of the Nth board dump of a log; a classic
# piece's centre is its own.
top_centre() {
    awk -v n="$2" '/^board /{k++} k==n && /^piece /{x[$2]=$(NF-1); y[$2]=$NF}
        k==n && /^order/{t=$NF; printf "%d %d\n", 319 - int(y[t]), int(x[t]); exit}' "$WORK/$1.log"
}

quit_lines() { printf 'tap 314 5\nframes 2\ntap 299 90\nframes 2\n'; }

# The first session: four drags, five seconds (a game frame takes 10 ms on average), the quit item.
{
    echo "frames 2"
    for point in "160 120" "100 60" "250 200" "40 180"; do
        echo "down $point"
        echo "move $((${point% *} + 17)) $((${point#* } + 15))"
        echo "up $((${point% *} + 19)) $((${point#* } + 16))"
        echo "frames 1"
    done
    echo "frames 500"
    echo "board"
    quit_lines
} >"$WORK/first.txt"
home=$(make_home home)
replay first "$WORK/first.txt" --home "$home" --deal "$code" || fail "the first session exited $?"
cp "$home/puzzle_clock" "$WORK/first_clock"
read -r elapsed1 moves1 <<<"$(clock_of "$home/puzzle_clock")"
{ [ "$elapsed1" -ge 5000 ] && [ "$moves1" -ge 1 ]; } || fail "the first session kept $elapsed1 ms and $moves1 moves"

# Resumed: the top-most group dragged once, five seconds, the quit item.
read -r X Y <<<"$(top_centre first 1)"
{
    echo "answer yes"
    echo "frames 2"
    echo "down $X $Y"
    echo "move $((X + 20)) $Y"
    echo "up $((X + 20)) $Y"
    echo "frames 500"
    quit_lines
} >"$WORK/second.txt"
replay second "$WORK/second.txt" --home "$home" || fail "the resumed session exited $?"
grep -qx "state 5" "$WORK/second.log" || fail "the puzzle was not resumed"
read -r elapsed2 moves2 <<<"$(clock_of "$home/puzzle_clock")"
[ "$moves2" -eq $((moves1 + 1)) ] || fail "the moves went from $moves1 to $moves2 over one drag"
played=$((elapsed2 - elapsed1))
{ [ "$played" -ge 5000 ] && [ "$played" -le 6000 ]; } ||
    fail "the time went from $elapsed1 to $elapsed2 ms over a session of about 5 s"

# The first session's clock beside the second session's save: it names another saved game.
cp "$WORK/first_clock" "$home/puzzle_clock"
{
    echo "answer yes"
    echo "frames 100"
    quit_lines
} >"$WORK/third.txt"
replay third "$WORK/third.txt" --home "$home" || fail "the third session exited $?"
read -r elapsed3 moves3 <<<"$(clock_of "$home/puzzle_clock")"
{ [ "$moves3" -eq 0 ] && [ "$elapsed3" -lt 2000 ]; } ||
    fail "a clock of another save was taken: $elapsed3 ms and $moves3 moves after a second of play"
