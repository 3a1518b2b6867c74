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

start_game_in_xvfb 95 140 env PATH="$WORK/bin" GSETTINGS_BACKEND=memory
read -r WINDOW_X WINDOW_Y <<<"$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"

# The id of the top-level window named exactly $1, if there is one. xwininfo, as SDL's own message box
# names its window in a way that xdotool's search does not read.
find_window() {
    xwininfo -root -children | awk -v name="\"$1\":" '$1 ~ /^0x/ && index($0, " " name " ") { print $1; exit }' | grep .
}

# Waits up to 20 s for the window named $1 and prints its id.
wait_window() {
    for _ in $(seq 100); do
        find_window "$1" && return 0
        sleep 0.2
    done
    return 1
}

xdotool key --window "$window" space
sleep 1
dump_window "$WORK/before.xwd"

click 133 133 0   # the plus button
chooser=$(wait_window 'Open Image File') || fail "the file dialog did not open"
sleep 1
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "$WORK/tiny.bmp"
sleep 0.5
xdotool key Return
box=$(wait_window Error) || fail "the size message did not come up in a zenity box"
sleep 1
kill -0 "$GAME" || fail "the game ended while the box was open"

# The box's rectangle in the game window's landscape points.
read -r bx by <<<"$(xdotool getwindowgeometry "$box" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
read -r bw bh <<<"$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
left=$(((bx - WINDOW_X) / scale - 1)); right=$(((bx + bw - WINDOW_X) / scale + 1))
top=$(((by - WINDOW_Y) / scale - 1)); bottom=$(((by + bh - WINDOW_Y) / scale + 1))
dump_window "$WORK/during.xwd"
grid_colours "$WORK/before.xwd" >"$WORK/before.txt"
grid_colours "$WORK/during.xwd" >"$WORK/during.txt"
differences=$(paste -d' ' "$WORK/before.txt" "$WORK/during.txt" |
    awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" \
        '!($1 >= l && $1 <= r && $2 >= t && $2 <= b) && ($3 != $8 || $4 != $9 || $5 != $10)')
[ -z "$differences" ] || fail "with the box open the window differs from the menu at (X Y before during): $differences"
compared=$(awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" \
    '!($1 >= l && $1 <= r && $2 >= t && $2 <= b)' "$WORK/before.txt" | wc -l)
[ "$compared" -ge 100 ] || fail "only $compared points lie outside the box"

xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do find_window Error >/dev/null || break; sleep 0.2; done
find_window Error >/dev/null && fail "Return did not close the box"
sleep 0.5
kill -0 "$GAME" || fail "the game ended after the box was answered"
b=$(pixel_in "$WORK/before.xwd" 40 60)
[ "$(pixel 40 60)" = "$b" ] || fail "the menu is not back after the box: rgb($(pixel 40 60)) at (40, 60)"

kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=

# With no dialog program on the path the plus button says so in SDL's own box, which Return answers.
rm "$WORK/bin/zenity"
env PATH="$WORK/bin" "$GAME_HOME/tavorinex" >"$WORK/game2.log" 2>&1 &
GAME=$!
window=$(timeout 20 xdotool search --sync --name '^Tavorinex$' | head -n 1) || fail "no game window appeared"
xdotool key --window "$window" space
sleep 1
click 133 133 0
box=$(wait_window 'Open Image File') || fail "no message about the missing file dialog"
# A click on the window while the box is open is not kept for afterwards.
xdotool mousemove --window "$window" 5 5 click 1
click 133 133 0
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do find_window 'Open Image File' >/dev/null || break; sleep 0.2; done
find_window 'Open Image File' >/dev/null && fail "Return did not close the message"
sleep 1
find_window 'Open Image File' >/dev/null && fail "a click made while the message was open opened it again"
kill -0 "$GAME" || fail "the game ended after the message"
kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=
echo "sdl dialogs: ok"
