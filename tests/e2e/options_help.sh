#!/usr/bin/env bash
# The options and help screens end to end. The volume is moved by both arrows and by dragging the ball,
# the rotate key is redefined and then turns a piece in a game with rotation on, the screen is flipped
# and tapped where the player sees its buttons, and the game quits by its quit item: settings.dat then
# holds the new key and volume. At the next start the flip is gone, the help text (99 lines, 89 to
# scroll) scrolls to its end and stays there across a visit to the main menu, and a run that the system
# ends leaves the settings as they were. Set OPTIONS_SHOTS=DIR to keep the pictures for a look.
. "$(dirname "$0")/common.bash"

SHOTS=${OPTIONS_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"

# Landscape points. Options: right arrow centred at (274, 48), left arrow at (138, 48), the ball 16
# wide from X 148 at 0 % to X 248 at 100 %, a pixel a percent, the redefine line at (35..235, 170..190),
# the check box at (200, 75), Back at (140..180, 217..234). Flipped, a point (X, Y) is seen at
# (319 - X, 239 - Y).
cat >"$WORK/setup.txt" <<'SCRIPT'
frames 258
shot menu_plain
tap 60 194
frames 1
shot options_start
down 278 48
frames 30
up 278 48
frames 1
shot options_loudest
down 138 48
frames 60
up 138 48
frames 1
shot options_quietest
# Drag the ball from the left end (148) by 60 pixels to 208: 60 %.
down 156 48
move 186 48
move 216 48
up 216 48
frames 1
shot options_dragged
tap 100 175
frames 1
shot options_waiting
key 37
frames 1
shot options_key
tap 208 83
frames 1
shot options_flipped
tap 159 14
frames 1
shot menu_flipped
tap 259 45
frames 1
tap 111 156
frames 1
tap 160 225
frames 1
shot menu_unflipped
tap 275 218
tap 40 165
frames 3
board
SCRIPT

home=$(make_home setup)
replay setup "$WORK/setup.txt" --home "$home" --shots "$SHOTS" || fail "the set-up replay exited $?"
grep -qx "exit 0" "$WORK/setup.log" || fail "the set-up replay did not end"
[ -e "$home/settings.dat" ] && fail "the system closing the window wrote the settings"

# The top piece, taken at its centre.
top=$(awk '/^order /{ print $NF }' "$WORK/setup.log")
read -r x y rot < <(awk -v p="$top" '$1 == "piece" && $2 == p { print int($21), int($22), $16 }' "$WORK/setup.log")
[ -n "$rot" ] || fail "no board in the set-up replay"

# The same game again: the old central key and an auto-repeat do nothing, the new key turns the piece.
{
    grep -v '^board$' "$WORK/setup.txt"
    cat <<SCRIPT
down $((319 - y)) $x
key 134
key 37 repeat
board
key 37
up $((319 - y)) $x
board
frames 1
shot game_turned
tap 314 5
frames 2
tap 309 89
SCRIPT
} >"$WORK/game.txt"
home=$(make_home game)
mkdir -p "$WORK/game_shots"
replay game "$WORK/game.txt" --home "$home" --shots "$WORK/game_shots" || fail "the game replay exited $?"
grep -qx "exit 0" "$WORK/game.log" || fail "the quit item did not end the program"
turns=$(awk -v p="$top" '$1 == "piece" && $2 == p { print $16 }' "$WORK/game.log" | tr '\n' ' ')
[ "$turns" = "$rot $(((rot + 1) % 4)) " ] || fail "piece $top turned from $rot to: $turns"
settings=$(od -An -tu1 "$home/settings.dat" | tr -s ' ')
[ "$settings" = " 37 0 0 0 60 0 0 0" ] || fail "settings.dat holds:$settings"
cp "$home/settings.dat" "$WORK/settings.saved"

cat >"$WORK/restart.txt" <<'SCRIPT'
frames 258
shot menu_restart
tap 175 131
frames 1
shot help_top
down 309 227
frames 100
up 309 227
frames 1
shot help_end
tap 160 225
frames 1
tap 175 131
frames 1
shot help_again
tap 160 225
frames 1
tap 60 194
frames 1
shot options_restart
down 138 48
frames 5
up 138 48
SCRIPT
home=$(make_home restart)
cp "$WORK/settings.saved" "$home/settings.dat"
replay restart "$WORK/restart.txt" --home "$home" --shots "$SHOTS" || fail "the restart replay exited $?"

cat >"$WORK/expected.log" <<EXPECTED
state 0
$(for _ in $(seq 12); do echo "sound click"; done)
state 1
sound click
state 6
$(for _ in $(seq 89); do echo "sound click"; done)
sound click
state 1
sound click
state 6
sound click
state 1
sound click
state 2
$(for _ in $(seq 5); do echo "sound click"; done)
exit 0
EXPECTED
diff -u "$WORK/expected.log" "$WORK/restart.log" || fail "the restart log differs"
cmp -s "$home/settings.dat" "$WORK/settings.saved" || fail "a run ended by the system changed the settings"

for shot in menu_plain options_start options_loudest options_quietest options_dragged options_waiting options_key \
    options_flipped menu_flipped menu_unflipped menu_restart help_top help_end help_again options_restart; do
    [ -s "$SHOTS/$shot.png" ] || fail "no $shot.png"
done
cmp -s "$SHOTS/menu_plain.png" "$SHOTS/menu_flipped.png" && fail "the flipped menu looks like the plain one"
cmp -s "$SHOTS/menu_plain.png" "$SHOTS/menu_unflipped.png" || fail "switching the flip off left a trace"
cmp -s "$SHOTS/menu_plain.png" "$SHOTS/menu_restart.png" || fail "the flip was remembered at the next start"
cmp -s "$SHOTS/help_top.png" "$SHOTS/help_end.png" && fail "the help text did not scroll"
cmp -s "$SHOTS/help_end.png" "$SHOTS/help_again.png" || fail "the help screen lost its place"
echo "options and help: ok"
