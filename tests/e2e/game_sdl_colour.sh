#!/usr/bin/env bash
# The real game under Xvfb on a desktop without a colour dialog program: the in-game menu's colour item
# opens the chooser inside the window, on the current background; a click on a colour, Return or
# Escape closes it, and the quit item ends the game.
. "$(dirname "$0")/common.bash"

# No zenity or kdialog on the path: only the chooser of our own is left.
mkdir -p "$WORK/bin"
for tool in xdotool xwd; do ln -s "$(command -v "$tool")" "$WORK/bin/$tool"; done
start_game_in_xvfb env PATH="$WORK/bin"

is_cyan() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -lt 40 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; }
is_white() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ]; }
# The chooser is up: its cyan and white swatches show.
chooser_shown() { is_cyan 175 130 && is_white 289 18; }
chooser_gone() { ! is_cyan 175 130; }
# The game's menu is open: the colour item's red dot shows.
menu_open() { read -r r g b <<<"$(pixel 291 21)"; [ "$r" -gt 200 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ]; }

xdotool key --window "$WINDOW" space
wait_state 1
tap 59 166   # Play
wait_state 5
tap 314 5    # the menu tab (frame 5, 5)
wait_for 20 "the game's menu to open" menu_open
tap 299 20   # the colour item (frame 20, 20)
wait_for 20 "the chooser to open" chooser_shown
# It opens on the swatch nearest to the default background, not on black.
is_white 4 15 && fail "the chooser opened on black, not on the current background"
tap 175 130  # pick cyan
wait_for 20 "the chooser to close after a colour was picked" chooser_gone
kill -0 "$GAME" || fail "the game ended while choosing a colour"

tap 299 20
wait_for 20 "the chooser to open a second time" chooser_shown
xdotool key --window "$WINDOW" Escape
wait_for 20 "Escape to close the chooser" chooser_gone

# It starts on the background now shown: the cyan swatch (at 158, 118) is framed, black is not, and
# Return takes it.
tap 299 20
wait_for 20 "the chooser to open a third time" chooser_shown
is_white 156 125 || fail "cyan is not framed when the chooser opens: rgb($(pixel 156 125))"
is_white 4 15 && fail "black is framed when the chooser opens on cyan"
xdotool key --window "$WINDOW" Return
wait_for 20 "Return to close the chooser" chooser_gone

tap 299 90   # the quit item (frame 90, 20)
wait_for 20 "the game to end after the quit item" game_ended
[ "$GAME_STATUS" = 0 ] || fail "the game exited $GAME_STATUS after the quit item"
echo "colour chooser: ok"
