#!/usr/bin/env bash
# The real game's message boxes under Xvfb with zenity on the path: the plus button opens zenity's file
# dialog, a picture too small to play brings up the size message in a zenity box, the game window around
# the box shows the main menu as it was before (nothing left over from the file dialog), and the box is
# answered from the keyboard with the game still running. Without a dialog program the plus button says
# that there is none.
. "$(dirname "$0")/common.bash"

command -v zenity >/dev/null || fail "zenity is not installed"
mkdir -p "$WORK/bin"
for tool in zenity xdotool xwd xwininfo; do ln -s "$(command -v "$tool")" "$WORK/bin/$tool"; done
# A 20 x 20 24-bit BMP: its headers alone refuse it.
printf 'BM\x86\x05\0\0\0\0\0\x006\0\0\0(\0\0\0\x14\0\0\0\x14\0\0\0\x01\0\x18\0' >"$WORK/tiny.bmp"
head -c $((24 + 1380)) /dev/zero >>"$WORK/tiny.bmp"

start_game_in_xvfb env PATH="$WORK/bin" GSETTINGS_BACKEND=memory
xdotool key --window "$WINDOW" space
read -r WINDOW_X WINDOW_Y <<<"$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"

# The id of the top-level window named exactly $1 that is on the screen, if there is one. xwininfo, as
# SDL's own message box names its window in a way that xdotool's search does not read.
find_window() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk -v name="\"$1\":" '$1 ~ /^0x/ && index($0, " " name " ") { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id" && return 0
    done
    return 1
}
no_window() { ! find_window "$1" >/dev/null; }

# Presses Return in the window named $1 and gives it 2 s to go away. A dialog that has just come up, or
# GTK's chooser still looking up the folder typed, may not act on the key yet; pressing it again while
# the window is still up cannot reach anything else.
return_closes() {
    local id
    id=$(find_window "$1") || return 0
    timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key Return
    local until=$((SECONDS + 2))
    while [ "$SECONDS" -lt "$until" ]; do
        no_window "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Waits for the window named $1 and prints its id.
wait_window() {
    wait_for 60 "a window named $1" find_window "$1" >/dev/null
    find_window "$1"
}

# The grid of the window's colours outside the box's rectangle differs nowhere from the menu's.
differences_outside_box() {
    dump_window "$WORK/during.xwd"
    grid_colours "$WORK/during.xwd" >"$WORK/during.txt"
    paste -d' ' "$WORK/before.txt" "$WORK/during.txt" |
        awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" \
            '!($1 >= l && $1 <= r && $2 >= t && $2 <= b) && ($3 != $8 || $4 != $9 || $5 != $10)'
}
menu_around_box() { [ -z "$(differences_outside_box)" ]; }
shows_menu_at() { [ "$(pixel "$1" "$2")" = "$3" ]; }
options_or_message() { shows_state 2 || find_window 'Open Image File' >/dev/null; }

# Dumps the window and keeps its grid of colours in $WORK/$1.txt.
grid_now() {
    dump_window "$WORK/$1.xwd"
    grid_colours "$WORK/$1.xwd" >"$WORK/$1.txt"
}
# True when the window shows the same grid as at the last call: the menu stands, drawn and not moving.
stands_still() {
    [ -e "$WORK/before.txt" ] && mv "$WORK/before.txt" "$WORK/previous.txt"
    grid_now before
    cmp -s "$WORK/before.txt" "$WORK/previous.txt"
}

wait_state 1
wait_for 20 "the main menu to stand still" stands_still

tap 133 133   # the plus button
chooser=$(wait_window 'Open Image File')
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "$WORK/tiny.bmp"
wait_for 60 "the file dialog to take the path typed" return_closes 'Open Image File'
box=$(wait_window Error)
kill -0 "$GAME" || fail "the game ended while the box was open"

# The box's rectangle in the game window's landscape points.
read -r bx by <<<"$(xdotool getwindowgeometry "$box" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
read -r bw bh <<<"$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
left=$(((bx - WINDOW_X) / SCALE - 1)); right=$(((bx + bw - WINDOW_X) / SCALE + 1))
top=$(((by - WINDOW_Y) / SCALE - 1)); bottom=$(((by + bh - WINDOW_Y) / SCALE + 1))
compared=$(awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" \
    '!($1 >= l && $1 <= r && $2 >= t && $2 <= b)' "$WORK/before.txt" | wc -l)
[ "$compared" -ge 100 ] || fail "only $compared points lie outside the box"
# The game repaints what the file dialog covered once it sees the dialog gone.
deadline=$((SECONDS + 20))
until menu_around_box || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
menu_around_box || fail "with the box open the window differs from the menu at (X Y before during): $(differences_outside_box)"

wait_for 60 "Return to close the box" return_closes Error
kill -0 "$GAME" || fail "the game ended after the box was answered"
b=$(pixel_in "$WORK/before.xwd" 40 60)
wait_for 20 "the menu to be back after the box at (40, 60)" shows_menu_at 40 60 "$b"

kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=

# With no dialog program on the path the plus button says so in SDL's own box, which Return answers.
rm "$WORK/bin/zenity"
GAME_LOG="$WORK/game2.log"
env PATH="$WORK/bin" "$GAME_HOME/tavorinex" >"$GAME_LOG" 2>&1 &
GAME=$!
wait_game_window
xdotool key --window "$WINDOW" space
wait_state 1
tap 133 133
box=$(wait_window 'Open Image File')
# A click on the window while the box is open is not kept for afterwards.
xdotool mousemove --window "$WINDOW" 5 5 click 1
tap 133 133
wait_for 60 "Return to close the message" return_closes 'Open Image File'
# The options button, tapped after the message closed, is taken only after everything that came before
# it: a click kept from while the message was open would have opened the message again first, and the
# game would show no options while it is up.
tap 30 192
wait_for 20 "the options screen or the message again" options_or_message
find_window 'Open Image File' >/dev/null && fail "a click made while the message was open opened it again"
kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=
echo "sdl dialogs: ok"
