#!/usr/bin/env bash
# The real game under Xvfb on a desktop without a colour dialog program: the in-game menu's colour item
# opens the chooser inside the window, on black; a click on a colour, Return or Escape closes it, and
# the quit item ends the game.
. "$(dirname "$0")/common.bash"

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v xwd >/dev/null || fail "xwd is not installed"

for n in $(seq 141 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { DISPLAY_NUMBER=$n; break; }
done
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
GAME=
cleanup() {
    [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# No zenity or kdialog on the path: only the chooser of our own is left.
mkdir -p "$WORK/bin"
for tool in xdotool xwd; do ln -s "$(command -v "$tool")" "$WORK/bin/$tool"; done
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
home=$(make_home game)
cp "$BUILD/tavorinex" "$home/"
PATH="$WORK/bin" "$home/tavorinex" >"$WORK/game.log" 2>&1 &
GAME=$!

window=$(timeout 20 xdotool search --sync --name '^quorbel_win$' | head -n 1) || fail "no game window appeared"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
scale=$((${geometry%x*} / 320))

# Clicks and pixels at landscape points, as the player sees the game.
click() {
    xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) click 1
    sleep "${3:-0.5}"
}
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'; }
pixel() {
    xwd -id "$window" -silent >"$WORK/shot.xwd"
    local header bpp line colours offset
    header=$(be32 "$WORK/shot.xwd" 0)
    bpp=$(be32 "$WORK/shot.xwd" 44)
    line=$(be32 "$WORK/shot.xwd" 48)
    colours=$(be32 "$WORK/shot.xwd" 76)
    [ "$bpp" = 32 ] || fail "unexpected dump depth $bpp"
    offset=$((header + colours * 12 + ($2 * scale + scale / 2) * line + ($1 * scale + scale / 2) * 4))
    od -An -tu1 -j "$offset" -N3 "$WORK/shot.xwd" | awk '{print $3, $2, $1}'
}
is_cyan() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -lt 40 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; }
is_white() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ]; }

xdotool key --window "$window" space
sleep 1
click 59 166 2   # Play
click 314 5      # the menu tab (frame 5, 5)
click 299 20 1   # the colour item (frame 20, 20)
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

# It starts on black: the black swatch is framed, and Return takes it.
click 299 20 1
is_white 4 15 || fail "black is not framed when the chooser opens: rgb($(pixel 4 15))"
xdotool key --window "$window" Return
sleep 1
is_cyan 175 130 && fail "Return did not close the chooser"

click 299 90 1   # the quit item (frame 90, 20)
for _ in $(seq 50); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
wait "$GAME" || fail "the game exited $? after the quit item"
GAME=
echo "colour chooser: ok"
