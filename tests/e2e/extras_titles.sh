#!/usr/bin/env bash
# The long presses on the titles, by touch alone: on the main menu's title it opens the deals (today's
# puzzle, a code typed on the keypad), on the options' title the assists page, whose choice is kept in
# assists.dat. A short tap on either title opens nothing.
. "$(dirname "$0")/common.bash"

code=9ZW3EFQYUPAE        # picture 2, classic pieces, 5 x 5, turned, seed 4242
today=4VPFDWZHUBT7       # today's puzzle on 2026-01-01

dump() { awk -v n="$2" '/^board /{k++} k==n{print} k==n && /^order/{exit}' "$WORK/$1.log"; }

# Landscape points: the deals panel (title and three rows, centred) has Today's puzzle at (160, 110)
# and Enter a code at (160, 128); the assists page (title and three rows) has Keep pieces in sight
# at (160, 110). A long press lasts 600 ms: 70 frames of the main menu, 35 of the options (the pacing
# gives them 10 and 20 ms on average).
long_press() { printf 'down %s\nframes %d\nup %s\nframes 1\n' "$1" "$2" "$1"; }

# One home serves every run: a run that ends with its script saves nothing, and only the last one
# switches an assist on.
home=$(make_home home)
printf 'frames 2\nboard\n' >"$WORK/dealt.txt"
replay todaycode "$WORK/dealt.txt" --home "$home" --deal "$today" || fail "today's code exited $?"
replay code "$WORK/dealt.txt" --home "$home" --deal "$code" || fail "the code exited $?"
# The intro is skipped by a tap.
skip_intro() { printf 'frames 1\ntap 10 10\nframes 2\n'; }

{
    skip_intro
    echo "shot menu"
    echo "tap 160 15"
    echo "frames 2"
    echo "shot menu_tapped"
    long_press "160 15" 70
    echo "shot deals"
    echo "tap 160 110"
    echo "frames 2"
    echo "board"
} >"$WORK/today.txt"
mkdir -p "$WORK/shots"
replay today "$WORK/today.txt" --home "$home" --shots "$WORK/shots" || fail "the today run exited $?"
cmp -s "$WORK/shots/menu.png" "$WORK/shots/menu_tapped.png" || fail "a short tap on the main menu's title did something"
cmp -s "$WORK/shots/menu.png" "$WORK/shots/deals.png" && fail "a long press on the main menu's title showed nothing"
[ -s "$WORK/shots/deals.png" ] || fail "no shot of the deals panel"
[ "$(dump today 1)" = "$(dump todaycode 1)" ] || fail "the deals panel's today's puzzle is not the deal of the day"

# Enter a code: the keypad's own keys are tapped elsewhere; here the code is typed, as a keyboard would.
{
    skip_intro
    long_press "160 15" 70
    echo "tap 160 128"
    echo "frames 1"
    for ((i = 0; i < ${#code}; i++)); do printf 'key %d\n' "'${code:i:1}"; done
    echo "key 134"
    echo "frames 2"
    echo "board"
} >"$WORK/typed.txt"
replay typed "$WORK/typed.txt" --home "$home" || fail "the typed run exited $?"
[ "$(dump typed 1)" = "$(dump code 1)" ] || fail "the code entered through the title's panel dealt another puzzle"

# The options' title: a short tap leaves no assists file, a long press opens the page, a tap switches
# "Keep pieces in sight" on and keeps it.
{
    skip_intro
    echo "tap 60 194"
    echo "frames 1"
    echo "shot options"
    echo "tap 160 14"
    echo "frames 2"
    echo "shot options_tapped"
    long_press "160 14" 35
    echo "shot assists"
    echo "tap 160 110"
    echo "frames 1"
} >"$WORK/assists.txt"
replay assists "$WORK/assists.txt" --home "$home" --shots "$WORK/shots" || fail "the assists run exited $?"
[ "$(od -An -tx1 "$home/assists.dat" | tr -d ' \n')" = "545641530102" ] ||
    fail "assists.dat does not hold keep pieces in sight: $(od -An -tx1 "$home/assists.dat" 2>&1)"
cmp -s "$WORK/shots/options.png" "$WORK/shots/options_tapped.png" ||
    fail "a short tap on the options' title did something"
if cmp -s "$WORK/shots/options.png" "$WORK/shots/assists.png"; then
    fail "a long press on the options' title showed nothing"
fi
