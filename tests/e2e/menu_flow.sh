#!/usr/bin/env bash
# The main menu end to end: the intro plays, the strip slides, a style and a difficulty are chosen, a
# puzzle starts and is left through the game menu's abort item, personal pictures are added (chosen in
# the file dialog, dropped on the window) and removed, and the exit button ends the game. The log must
# match line for line. Set MENU_SHOTS=DIR to keep the pictures for a look.
. "$(dirname "$0")/common.bash"

SHOTS=${MENU_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
DATA="$SOURCE/tests/data/gfx"
home=$(make_home menu)

cat >"$WORK/flow.txt" <<SCRIPT
frames 30
shot intro_030
frames 90
shot intro_120
frames 136
shot intro_256
frames 2
shot menu_start
# The right arrow: the strip moves left and the classic car comes into the middle.
tap 271 137
frames 5
shot menu_sliding
frames 8
shot menu_slid
# Rectangular pieces, two steps up to 16 pieces, rotation on and off again.
tap 230 165
tap 306 193
tap 306 193
tap 275 218
tap 275 218
frames 2
shot menu_chosen
tap 40 165
frames 3
shot game
# The game menu's tab, then its abort item.
tap 314 5
frames 2
tap 314 55
frames 2
shot menu_back
# The add-picture plus: a cancelled dialog, a picture too small to cut, then a photo.
tap 133 133
file cancel
tap 133 133
file $DATA/red_16x16.png
answer ok
tap 133 133
file $DATA/landscape_320x240.jpg
frames 2
shot menu_added
# The remove-picture minus asks first: No keeps the picture, Yes takes it away and selects the car.
answer no
tap 155 136
frames 2
shot menu_kept
answer yes
tap 155 136
frames 2
shot menu_removed
drop $DATA/portrait_240x320_progressive.jpg
frames 2
shot menu_dropped
answer yes
tap 155 136
frames 2
tap 58 224
frames 5
SCRIPT

replay flow "$WORK/flow.txt" --home "$home" --shots "$SHOTS" || fail "the replay exited $?"

cat >"$WORK/expected.log" <<EXPECTED
state 0
$(for _ in $(seq 12); do echo "sound click"; done)
state 1
sound slide
sound click
sound click
sound click
sound click
sound click
sound click
state 5
sound click
sound click
state 1
sound click
file chooser -> cancel
sound click
file chooser -> $DATA/red_16x16.png
message "The file "$DATA/red_16x16.png" is too small to cut: it is 16 × 16 pixels, and a puzzle needs at least 74 pixels on each side." "Error" -> ok
sound click
file chooser -> $DATA/landscape_320x240.jpg
sound click
message "Remove "$DATA/landscape_320x240.jpg" from your pictures? The file itself is not deleted." "Remove picture" -> no
sound click
message "Remove "$DATA/landscape_320x240.jpg" from your pictures? The file itself is not deleted." "Remove picture" -> yes
file dropped -> $DATA/portrait_240x320_progressive.jpg
sound click
message "Remove "$DATA/portrait_240x320_progressive.jpg" from your pictures? The file itself is not deleted." "Remove picture" -> yes
sound click
exit 0
EXPECTED
diff -u "$WORK/expected.log" "$WORK/flow.log" || fail "the log differs"

for shot in intro_030 intro_120 intro_256 menu_start menu_sliding menu_slid menu_chosen game menu_back \
    menu_added menu_kept menu_removed menu_dropped; do
    [ -s "$SHOTS/$shot.png" ] || fail "no $shot.png"
done
# Back from the game the menu is as it was left; removing the added picture restores the strip.
cmp -s "$SHOTS/menu_chosen.png" "$SHOTS/menu_back.png" || fail "the menu changed on the way to the game and back"
cmp -s "$SHOTS/menu_back.png" "$SHOTS/menu_removed.png" || fail "removing the added picture left a trace"
cmp -s "$SHOTS/menu_back.png" "$SHOTS/menu_added.png" && fail "the added picture does not show"
cmp -s "$SHOTS/menu_added.png" "$SHOTS/menu_kept.png" || fail "a picture was taken away though the player said No"
echo "menu flow: ok"
