#!/usr/bin/env bash
# The real game in a real window under Xvfb: titled "Tavorinex" with its class and icon, a landscape
# window scaled by a whole factor that cannot be made smaller than 320 x 240, showing the menus'
# background colour, and a second start that raises the first copy, or names its display, and ends at once.
. "$(dirname "$0")/common.bash"

start_game_in_xvfb
# Skip the intro with a key sent as soon as the window is there: the game takes it even while it starts.
xdotool key --window "$WINDOW" space

{ [ $((WINDOW_WIDTH % 320)) = 0 ] && [ $((WINDOW_HEIGHT % 240)) = 0 ] && [ $((WINDOW_WIDTH / 320)) = $((WINDOW_HEIGHT / 240)) ]; } ||
    fail "window is ${WINDOW_WIDTH}x$WINDOW_HEIGHT, not a whole multiple of 320 x 240"
# 1024 x 768 leaves room for 3 x 320 by 3 x 240 with the window's frame, not for 4x.
[ "$SCALE" = 3 ] || fail "window scale $SCALE is not the largest that fits 1024 x 768"

# The window is the game's by title, class and icon, so the desktop can match it to its entry.
xprop -id "$WINDOW" WM_CLASS | grep -q '"tavorinex", "tavorinex"' || fail "window class: $(xprop -id "$WINDOW" WM_CLASS)"
xprop -id "$WINDOW" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64-pixel icon"

# The window cannot be made smaller than one landscape screen: the window manager is told so.
xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 320 by 240' ||
    fail "no minimum size of 320 x 240: $(xprop -id "$WINDOW" WM_NORMAL_HINTS)"

# Landscape (5, 15) is plain background in every screen of the main menu: 0x1111 is red 2/31, green
# 8/63, blue 17/31.
is_background() {
    read -r r g b <<<"$(pixel "$1" "$2")"
    [ "$r" -ge 8 ] && [ "$r" -le 24 ] && [ "$g" -ge 24 ] && [ "$g" -le 40 ] && [ "$b" -ge 130 ] && [ "$b" -le 150 ]
}
wait_state 1
wait_for 20 "the menus' background colour at (5, 15)" is_background 5 15

# A second start says on stderr that the game runs already: on the same display (a screen number
# names the same server) it raises the first window and ends with 0; from another display, or from
# none, it says where the game runs and ends with 1.
brought="Tavorinex is already running; its window was brought forward."
elsewhere="Tavorinex is already running on display $DISPLAY; only one copy can run at a time."
second_starts=(
    "DISPLAY=$DISPLAY|0|$brought"
    "DISPLAY=$DISPLAY.0|0|$brought"
    "DISPLAY=:9999|1|$elsewhere"
    "DISPLAY=|1|$elsewhere"
)
for case in "${second_starts[@]}"; do
    IFS='|' read -r setting expected message <<<"$case"
    code=0
    env "$setting" timeout 10 "$GAME_HOME/tavorinex" >"$WORK/second.out" 2>"$WORK/second.err" || code=$?
    [ "$code" = "$expected" ] || fail "second start with $setting exited $code, not $expected"
    [ "$(cat "$WORK/second.err")" = "$message" ] || fail "second start with $setting said: $(cat "$WORK/second.err")"
    [ "$(xdotool search --name '^Tavorinex$' | wc -l)" = 1 ] || fail "a second window appeared"
    kill -0 "$GAME" || fail "the first copy ended"
done

# A logout's SIGTERM ends it as the close button does, with 0.
kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=
echo "sdl window: ok"
