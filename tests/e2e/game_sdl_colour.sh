#!/usr/bin/env bash
# The real game under Xvfb on a desktop without a colour dialog program: the in-game menu's colour item
# opens the chooser inside the window, on the current background; a click on a colour, Return or
# Escape closes it, and the quit item ends the game.
. "$(dirname "$0")/common.bash"

# No zenity or kdialog on the path: only the chooser of our own is left.
mkdir -p "$WORK/bin"
for tool in xdotool xwd; do ln -s "$(command -v "$tool")" "$WORK/bin/$tool"; done
start_game_in_xvfb 141 190 env PATH="$WORK/bin"

is_cyan() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -lt 40 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; }
is_white() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ]; }

xdotool key --window "$window" space
sleep 1
click 59 166 2   # Play
click 314 5      # the menu tab (frame 5, 5)
click 299 20 1   # the colour item (frame 20, 20)
# It opens on the swatch nearest to the default background, not on black.
is_white 4 15 && fail "the chooser opened on black, not on the current background"
is_cyan 175 130 || fail "no chooser: the cyan swatch shows rgb($(pixel 175 130))"
is_white 289 18 || fail "no chooser: the white swatch shows rgb($(pixel 289 18))"
click 175 130 1  # pick cyan
is_cyan 175 130 && fail "the chooser stayed after a colour was picked"
kill -0 "$GAME" || fail "the game ended while choosing a colour"

click 299 20 1
is_cyan 175 130 || fail "the chooser did not open a second time"
xdotool key --window "$window" Escape
sleep 1
is_cyan 175 130 && fail "Escape did not close the chooser"

# It starts on the background now shown: the cyan swatch (at 158, 118) is framed, black is not, and
# Return takes it.
click 299 20 1
is_white 156 125 || fail "cyan is not framed when the chooser opens: rgb($(pixel 156 125))"
is_white 4 15 && fail "black is framed when the chooser opens on cyan"
xdotool key --window "$window" Return
sleep 1
is_cyan 175 130 && fail "Return did not close the chooser"

click 299 90 1   # the quit item (frame 90, 20)
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
wait "$GAME" || fail "the game exited $? after the quit item"
GAME=
echo "colour chooser: ok"
