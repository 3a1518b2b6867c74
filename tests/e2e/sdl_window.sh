#!/usr/bin/env bash
# The real game in a real window under Xvfb: a landscape window scaled by a whole factor, showing the
# menus' background colour, and a second start that raises the first copy and ends at once.
. "$(dirname "$0")/common.bash"

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v xwd >/dev/null || fail "xwd is not installed"

# A free display number.
for n in $(seq 90 140); do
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

export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
home=$(make_home game)
cp "$BUILD/tavorinex" "$home/"
"$home/tavorinex" >"$WORK/game.log" 2>&1 &
GAME=$!

window=$(timeout 20 xdotool search --sync --name '^quorbel_win$' | head -n 1) || fail "no game window appeared"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
width=${geometry%x*}
height=${geometry#*x}
[ $((width % 320)) = 0 ] && [ $((height % 240)) = 0 ] && [ $((width / 320)) = $((height / 240)) ] ||
    fail "window is $geometry, not a whole multiple of 320 x 240"
[ $((width / 320)) -ge 2 ] || fail "window scale $((width / 320)) is not the largest that fits 1024 x 768"

# Skip the intro with a key and let the main menu draw.
xdotool key --window "$window" space
sleep 1

# The pixel in the middle of the window, read from an X window dump.
xwd -id "$window" -silent >"$WORK/shot.xwd"
be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'; }
header=$(be32 "$WORK/shot.xwd" 0)
bpp=$(be32 "$WORK/shot.xwd" 44)
line=$(be32 "$WORK/shot.xwd" 48)
colours=$(be32 "$WORK/shot.xwd" 76)
[ "$bpp" = 32 ] || fail "unexpected dump depth $bpp"
# Landscape (5, 15) is plain background in every screen of the main menu.
offset=$((header + colours * 12 + (height / 16) * line + (width / 64) * 4))
read -r b g r _ <<<"$(od -An -tu1 -j "$offset" -N4 "$WORK/shot.xwd")"
# The menus' background 0x1111 is red 2/31, green 8/63, blue 17/31.
[ "$r" -ge 8 ] && [ "$r" -le 24 ] && [ "$g" -ge 24 ] && [ "$g" -le 40 ] && [ "$b" -ge 130 ] && [ "$b" -le 150 ] ||
    fail "the window shows rgb($r,$g,$b), not the background colour"

# A second start raises the first window and ends with 0.
timeout 10 "$home/tavorinex" >"$WORK/second.log" 2>&1 || fail "the second start exited $?"
[ "$(xdotool search --name '^quorbel_win$' | wc -l)" = 1 ] || fail "a second window appeared"
kill -0 "$GAME" || fail "the first copy ended"

# The system closing the game (SIGTERM) ends it with 0.
kill -TERM "$GAME"
wait "$GAME" || fail "the game exited $? on SIGTERM"
GAME=
echo "sdl window: ok"
