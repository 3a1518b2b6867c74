#!/usr/bin/env bash
# The real game in a real window under Xvfb: titled "Tavorinex" with its class and icon, a landscape window scaled by a whole factor, showing the
# menus' background colour, and a second start that raises the first copy and ends at once.
. "$(dirname "$0")/common.bash"

start_game_in_xvfb
# Skip the intro with a key sent as soon as the window is there: the game takes it even while it starts.
xdotool key --window "$window" space

[ $((WINDOW_WIDTH % 320)) = 0 ] && [ $((WINDOW_HEIGHT % 240)) = 0 ] && [ $((WINDOW_WIDTH / 320)) = $((WINDOW_HEIGHT / 240)) ] ||
    fail "window is ${WINDOW_WIDTH}x$WINDOW_HEIGHT, not a whole multiple of 320 x 240"
# 1024 x 768 leaves room for 3 x 320 by 3 x 240 with the window's frame, not for 4x.
[ "$scale" = 3 ] || fail "window scale $scale is not the largest that fits 1024 x 768"

# The window is the game's by title, class and icon, so the desktop can match it to its entry.
xprop -id "$window" WM_CLASS | grep -q '"tavorinex", "tavorinex"' || fail "window class: $(xprop -id "$window" WM_CLASS)"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64-pixel icon"

# Landscape (5, 15) is plain background in every screen of the main menu: 0x1111 is red 2/31, green
# 8/63, blue 17/31.
is_background() {
    read -r r g b <<<"$(pixel "$1" "$2")"
    [ "$r" -ge 8 ] && [ "$r" -le 24 ] && [ "$g" -ge 24 ] && [ "$g" -le 40 ] && [ "$b" -ge 130 ] && [ "$b" -le 150 ]
}
wait_state 1
wait_for 20 "the menus' background colour at (5, 15)" is_background 5 15

# A second start raises the first window and ends with 0.
timeout 10 "$GAME_HOME/tavorinex" >"$WORK/second.log" 2>&1 || fail "the second start exited $?"
[ "$(xdotool search --name '^Tavorinex$' | wc -l)" = 1 ] || fail "a second window appeared"
kill -0 "$GAME" || fail "the first copy ended"

# The system closing the game (SIGTERM) ends it with 0.
kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=
echo "sdl window: ok"
