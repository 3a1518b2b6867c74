#!/usr/bin/env bash
# The main menu's choices kept across runs in one data folder: the first run picks a style, a difficulty
# and rotation, adds two pictures of its own and leaves by the exit button; the second run starts on the
# same menu and its file dialog opens in the pictures' folder; after one picture has gone, the third run
# shows the other one selected, without a word. The settings file keeps its eight bytes. Set
# KEPT_SHOTS=DIR to keep the pictures for a look.
. "$(dirname "$0")/common.bash"

SHOTS=${KEPT_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS/first" "$SHOTS/second" "$SHOTS/third"
home=$(make_home kept)
pictures="$WORK/pictures"
mkdir -p "$pictures"
cp "$SOURCE/tests/data/gfx/landscape_320x240.jpg" "$pictures/first.jpg"
cp "$SOURCE/tests/data/gfx/portrait_240x320_progressive.jpg" "$pictures/second.jpg"
pictures=$(cd "$pictures" && pwd -P)

cat >"$WORK/first.txt" <<SCRIPT
frames 258
shot start
tap 256 166
tap 306 194
tap 306 194
tap 279 222
tap 133 133
file $pictures/first.jpg
tap 133 133
file $pictures/second.jpg
drop $pictures/../pictures/first.jpg
frames 2
shot chosen
tap 58 224
SCRIPT
replay first "$WORK/first.txt" --home "$home" --shots "$SHOTS/first" || fail "the first run exited $?"

cat >"$WORK/second.txt" <<SCRIPT
frames 258
shot start
tap 133 133
file cancel
frames 2
tap 58 224
SCRIPT
replay second "$WORK/second.txt" --home "$home" --shots "$SHOTS/second" || fail "the second run exited $?"

rm "$pictures/first.jpg"
replay third "$WORK/second.txt" --home "$home" --shots "$SHOTS/third" || fail "the third run exited $?"

expect_log() {
    diff -u - "$WORK/$1.log" || fail "the $1 run's log differs"
}
expect_log first <<EXPECTED
state 0
$(for _ in $(seq 12); do echo "sound click"; done)
state 1
sound click
sound click
sound click
sound click
sound click
file chooser -> $pictures/first.jpg
sound click
file chooser opens in $pictures
file chooser -> $pictures/second.jpg
file dropped -> $pictures/../pictures/first.jpg
sound click
exit 0
EXPECTED
for run in second third; do
    expect_log $run <<EXPECTED
state 0
$(for _ in $(seq 12); do echo "sound click"; done)
state 1
sound click
file chooser opens in $pictures
file chooser -> cancel
sound click
exit 0
EXPECTED
done

# The dropped copy of the first picture selected it again instead of adding it twice; the second run
# starts where the first one ended.
cmp -s "$SHOTS/first/start.png" "$SHOTS/first/chosen.png" && fail "the choices do not show"
cmp -s "$SHOTS/first/chosen.png" "$SHOTS/second/start.png" || fail "the second run does not start as the first one ended"
cmp -s "$SHOTS/second/start.png" "$SHOTS/third/start.png" && fail "the vanished picture still shows"
[ "$(stat -c %s "$home/settings.dat")" = 8 ] || fail "settings.dat is no longer eight bytes"
[ -s "$home/menu_choices.dat" ] || fail "no menu_choices.dat"
echo "kept choices: ok"
