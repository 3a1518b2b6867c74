#!/usr/bin/env bash
# The question about the saved puzzle opens over that puzzle: at the next start the window shows the
# puzzle as it was left while the question waits, the very frame a Yes then plays on; a No goes on to
# the intro, and the saved puzzle stays as it was until a new one replaces it.
. "$(dirname "$0")/common.bash"

SHOTS=${RESUME_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
home=$(make_home resume)
printf 'frames 258\ntap 40 165\nframes 2\ndown 160 120\nmove 190 100\nframes 1\nup 190 100\nframes 1\ntap 314 5\nframes 1\ntap 309 89\n' \
    >"$WORK/left.txt"
replay left "$WORK/left.txt" --home "$home" || fail "the first run exited $?"
saved=$(md5sum <"$home/puzzle_game")

printf 'answer no\nshot asked_no\nframes 3\n' >"$WORK/no.txt"
replay no "$WORK/no.txt" --home "$home" --shots "$SHOTS" || fail "the declining run exited $?"
printf 'answer yes\nshot asked_yes\nframes 1\nshot resumed\n' >"$WORK/yes.txt"
replay yes "$WORK/yes.txt" --home "$home" --shots "$SHOTS" || fail "the resuming run exited $?"

grep -q '^message "Would you like to load the current incomplete puzzle?" "Info" -> no$' "$WORK/no.log" ||
    fail "the question was not asked: $(cat "$WORK/no.log")"
[ "$(grep '^state' "$WORK/no.log" | head -n 1)" = "state 0" ] || fail "a No did not go on to the intro"
[ "$(md5sum <"$home/puzzle_game")" = "$saved" ] || fail "a No changed the saved puzzle"
cmp -s "$SHOTS/asked_no.png" "$SHOTS/resumed.png" || fail "the question did not open over the saved puzzle"
cmp -s "$SHOTS/asked_yes.png" "$SHOTS/resumed.png" || fail "the resumed puzzle is not the one shown behind the question"
