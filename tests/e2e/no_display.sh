#!/usr/bin/env bash
# With no display to show it on (DISPLAY and WAYLAND_DISPLAY unset or empty, as over SSH), or one that does
# not answer, the game says so on stderr and ends at once with 1. A video driver chosen in SDL_VIDEODRIVER
# is the caller's own: SDL's dummy driver runs the game without a display, and SIGTERM ends it with 0.
. "$(dirname "$0")/common.bash"

home=$(make_home game)
cp "$BUILD/tavorinex" "$home/"
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_DATA_HOME="$WORK/data" SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"
message="Tavorinex needs a graphical desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are not set)"

for setting in "-u DISPLAY -u WAYLAND_DISPLAY" "DISPLAY= WAYLAND_DISPLAY=" "-u DISPLAY WAYLAND_DISPLAY="; do
    code=0
    # shellcheck disable=SC2086
    env -u SDL_VIDEODRIVER $setting timeout 20 "$home/tavorinex" >"$WORK/out" 2>"$WORK/err" || code=$?
    [ "$code" = 1 ] || fail "with $setting the game exited $code, not 1"
    [ "$(cat "$WORK/err")" = "$message" ] || fail "with $setting the game said: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "with $setting the game wrote to stdout: $(cat "$WORK/out")"
done

# A display that is named but does not answer (its server gone): the game says so and ends, rather than
# running on one of SDL's drivers that show nothing.
number=2600
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
code=0
env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=":$number" timeout 20 "$home/tavorinex" >"$WORK/out" 2>"$WORK/err" || code=$?
[ "$code" = 1 ] || fail "with a display that does not answer the game exited $code, not 1: $(cat "$WORK/err")"
grep -q "^Tavorinex could not open its window on the display :$number: " "$WORK/err" ||
    fail "with a display that does not answer the game said: $(cat "$WORK/err")"

rm -f "$XDG_RUNTIME_DIR"/tavorinex.*
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$home/tavorinex" >"$WORK/dummy.log" 2>&1 &
GAME=$!
# The socket is made as the game claims its one copy, after it started noting SIGTERM.
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/tavorinex.sock" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/tavorinex.sock" ] || fail "the game on the dummy driver did not start: $(cat "$WORK/dummy.log")"
kill -0 "$GAME" || fail "the game on the dummy driver ended by itself: $(cat "$WORK/dummy.log")"
kill -TERM "$GAME"
code=0
wait "$GAME" || code=$?
[ "$code" = 0 ] || fail "the game on the dummy driver exited $code on SIGTERM: $(cat "$WORK/dummy.log")"
echo "no display: ok"
