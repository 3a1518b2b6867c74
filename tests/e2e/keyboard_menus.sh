#!/usr/bin/env bash
# The menus by the keys alone, through the replay tool: every item of the game's menu, and every option
# changed. Nothing but keys (and the answer to the colour chooser) in the scripts.
. "$(dirname "$0")/common.bash"

# Space shows the highlight on Play, Space plays; Escape opens the game's menu on its colour item.
cat >"$WORK/game_menu.txt" <<'SCRIPT'
frames 258
key 32
key 32
frames 2
key 27
frames 1
key 32
colour 0 128 0
frames 1
key 27
frames 1
shot before_hint
key 27
key 40
key 32
frames 1
shot hint
key 27
key 40
key 32
frames 1
shot after_hint
key 27
key 40
key 40
key 40
key 32
frames 3
focus gained
frames 1
key 27
frames 1
key 27
key 40
key 40
key 32
frames 2
key 32
frames 2
key 27
key 40
key 40
key 40
key 40
key 32
frames 1
SCRIPT
home=$(make_home game_menu)
mkdir -p "$WORK/shots"
replay game_menu "$WORK/game_menu.txt" --home "$home" --shots "$WORK/shots" || fail "the game menu run exited $?"
log="$WORK/game_menu.log"
[ "$(grep '^state' "$log" | tr '\n' ' ')" = "state 0 state 1 state 5 state 1 state 5 " ] ||
    fail "the screens were not intro, menu, game, menu (the main menu item), game: $(grep '^state' "$log" | tr '\n' ' ')"
grep -qx "colour chooser -> 0 128 0" "$log" || fail "the colour item did not open the chooser"
grep -qx "window hidden" "$log" || fail "the hide item did not hide the window"
grep -qx "exit 0" "$log" || fail "the quit item did not end the game"
[ -s "$home/puzzle_game" ] || fail "the quit item did not keep the puzzle"
cmp -s "$WORK/shots/before_hint.png" "$WORK/shots/hint.png" && fail "the hint item showed no hint"
cmp -s "$WORK/shots/before_hint.png" "$WORK/shots/after_hint.png" || fail "the hint item did not hide the hint again"

# Down shows the highlight, Down reaches Options; the volume up by Right (held), down a little by Left;
# the screen flipped; on the flipped screen Up is down the list: the rotate key's line, R pressed for it;
# Escape back to the main menu, where Up (flipped) reaches Exit, which keeps the settings: R, and the
# volume 78 % (from 50 %: 16 presses right and 2 left, 2 pixels each, as a held slider arrow moves the
# ball in a frame).
{
    echo "frames 258"
    echo "key 40"
    echo "key 40"
    echo "key 32"
    echo "frames 1"
    echo "key 39"
    for _ in $(seq 15); do echo "key 39 repeat"; done
    echo "key 37"
    echo "key 37"
    echo "frames 1"
    echo "key 40"
    echo "key 32"
    echo "frames 1"
    echo "key 38"
    echo "key 32"
    echo "key 82"
    echo "frames 1"
    echo "key 27"
    echo "frames 1"
    echo "key 38"
    echo "key 32"
    echo "frames 1"
} >"$WORK/options.txt"
home=$(make_home options)
replay options "$WORK/options.txt" --home "$home" || fail "the options run exited $?"
log="$WORK/options.log"
[ "$(grep '^state' "$log" | tr '\n' ' ')" = "state 0 state 1 state 2 state 1 " ] ||
    fail "the screens were not intro, menu, options, menu: $(grep '^state' "$log" | tr '\n' ' ')"
grep -qx "exit 0" "$log" || fail "Exit by the keys did not end the game"
settings=$(od -An -tu1 "$home/settings.dat" | tr -s ' ')
[ "$settings" = " 82 0 0 0 78 0 0 0" ] || fail "settings.dat holds:$settings"
echo "keyboard menus: ok"
