#!/usr/bin/env bash
# The desktop's bar of buttons: a window with room beside the picture shows the bar in that room. Its
# menu button opens the game menu as Escape does, and the menu's tab, clicked where the picture now lies
# in the window, closes it again. (Its full-screen button does what Alt+Enter does, which needs a window
# manager that this X server has not.)
. "$(dirname "$0")/common.bash"

# bash -c runs the game (its $0, put last by start_game_in_xvfb) with a deal.
# shellcheck disable=SC2016
start_game_in_xvfb env bash -c 'exec "$0" --deal CSSS63V6J8SC'
wait_state 5

# 1000 x 600: the picture at twice its size in the middle, 180 pixels of room on its right. The bar's
# nine buttons are 57 pixels square there, 8 apart, from (881, 11): button I's middle is at
# (909, 39 + 65 I).
xdotool windowsize "$WINDOW" 1000 600
size_is() { xdotool getwindowgeometry "$WINDOW" | grep -q "Geometry: $1\$"; }
wait_for 20 "the window at 1000 x 600" size_is 1000x600
bar_x=909
bar_y() { echo $((39 + 65 * $1)); }
# "R G B" at a point of the window in a dump.
window_pixel() {
    dump_layout "$1"
    od -An -tu1 -j $((DUMP_PIXELS + $3 * DUMP_LINE + $2 * DUMP_BYTES)) -N3 "$1" | awk '{print $3, $2, $1}'
}
bar_shown() { dump_window "$WORK/now.xwd" && [ "$(window_pixel "$WORK/now.xwd" 884 14)" != "0 0 0" ]; }
wait_for 20 "the bar beside the picture" bar_shown

# The mouse on the menu button: the button shows it (a lighter shade), in every dump compared below.
xdotool mousemove --window "$WINDOW" "$bar_x" "$(bar_y 0)"
hovered() { dump_window "$WORK/now.xwd" && [ "$(window_pixel "$WORK/now.xwd" 884 14)" = "68 68 80" ]; }
wait_for 20 "the menu button under the mouse" hovered
dump_window "$WORK/before.xwd"
differs() { dump_window "$WORK/now.xwd" && ! cmp -s "$WORK/now.xwd" "$1"; }
same() { dump_window "$WORK/now.xwd" && cmp -s "$WORK/now.xwd" "$1"; }
xdotool click 1
wait_for 20 "the menu button let go" hovered
wait_for 20 "the game menu opened by the bar's menu button" differs "$WORK/before.xwd"
# The tab at landscape (314, 5), at twice the size from the picture's corner (180, 60).
xdotool mousemove --window "$WINDOW" $((180 + 314 * 2)) $((60 + 5 * 2)) click 1
xdotool mousemove --window "$WINDOW" "$bar_x" "$(bar_y 0)"
wait_for 20 "the game menu closed by its tab" same "$WORK/before.xwd"

kill -0 "$GAME" || fail "the game ended"
echo "window bar: ok"
