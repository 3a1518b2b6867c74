# Helpers shared by the whole-program tests. Sourced with the build and source folders as $1 and $2.
set -eu
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh home folder holding every asset, as the game's own folder would.
make_home() {
    local home="$WORK/$1"
    mkdir -p "$home"
    find "$SOURCE/assets" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$home" \;
    echo "$home"
}

# Runs the replay tool; the log goes to $WORK/NAME.log.
replay() {
    local name=$1
    shift
    "$BUILD/tavorinex-replay" "$@" >"$WORK/$name.log" 2>&1
}

# Starts Xvfb on the first free display number from $1 to $2 (or from E2E_DISPLAYS, "FIRST LAST", when
# set) and sets DISPLAY; it is stopped, with the game in $GAME if there is one, when the script ends.
start_xvfb() {
    local first=$1 last=$2 n
    [ -n "${E2E_DISPLAYS:-}" ] && read -r first last <<<"$E2E_DISPLAYS"
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    command -v xdotool >/dev/null || fail "xdotool is not installed"
    command -v xwd >/dev/null || fail "xwd is not installed"
    for n in $(seq "$first" "$last"); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { DISPLAY_NUMBER=$n; break; }
    done
    export DISPLAY=":$DISPLAY_NUMBER"
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    GAME=
    trap 'stop_xvfb' EXIT
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    export SDL_AUDIODRIVER=dummy
    # In a sanitizer build the X, D-Bus and GL libraries that SDL loads keep memory to the end: only
    # the game's own errors count there.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    # The real game keeps its saved puzzle and settings in the player's data folder: tests use their own.
    export XDG_DATA_HOME="$WORK/data"
}

# Waits for the game's window titled "Tavorinex"; sets window and scale.
wait_game_window() {
    window=$(timeout 20 xdotool search --sync --name '^Tavorinex$' | head -n 1) || fail "no game window appeared"
    local geometry
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    WINDOW_WIDTH=${geometry%x*}
    WINDOW_HEIGHT=${geometry#*x}
    scale=$((WINDOW_WIDTH / 320))
}

# Starts Xvfb on the first free display number from $1 to $2 and starts the game in a home of its own
# ("$@" after the range are put before the game's command, e.g. env PATH=...). Sets DISPLAY, GAME,
# window and scale; everything is stopped when the script ends.
start_game_in_xvfb() {
    start_xvfb "$1" "$2"
    shift 2
    GAME_HOME=$(make_home game)
    cp "$BUILD/tavorinex" "$GAME_HOME/"
    "$@" "$GAME_HOME/tavorinex" >"$WORK/game.log" 2>&1 &
    GAME=$!
    wait_game_window
}

# Runs on every exit, failures included, so nothing in it may stop the script early.
stop_xvfb() {
    if [ -n "${GAME:-}" ]; then
        kill "$GAME" 2>/dev/null || true
        # A game that does not end on the signal (one stuck in a dialog, say) is not left running.
        for _ in $(seq 20); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$GAME" 2>/dev/null || true
    fi
    kill "$XVFB" 2>/dev/null || true
    wait "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}

# A click at a landscape point, as the player sees the game; then a pause ($3 seconds, default 0.5).
click() {
    xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) click 1
    sleep "${3:-0.5}"
}

# Writes an X dump of the game window (with whatever covers it on the screen) to $1.
dump_window() {
    xwd -id "$window" -silent >"$1"
}

# The layout of a window dump: sets DUMP_PIXELS (offset of the first pixel), DUMP_LINE and DUMP_BYTES.
dump_layout() {
    be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'; }
    local header bpp colours
    header=$(be32 "$1" 0)
    bpp=$(be32 "$1" 44)
    DUMP_LINE=$(be32 "$1" 48)
    colours=$(be32 "$1" 76)
    # xwd writes 32 bits a pixel, or 24 while another window covers part of this one; blue comes first.
    [ "$bpp" = 32 ] || [ "$bpp" = 24 ] || fail "unexpected dump depth $bpp"
    DUMP_PIXELS=$((header + colours * 12))
    DUMP_BYTES=$((bpp / 8))
}

# The colour "R G B" at a landscape point of a window dump made by dump_window.
pixel_in() {
    dump_layout "$1"
    local offset=$((DUMP_PIXELS + ($3 * scale + scale / 2) * DUMP_LINE + ($2 * scale + scale / 2) * DUMP_BYTES))
    od -An -tu1 -j "$offset" -N3 "$1" | awk '{print $3, $2, $1}'
}

# "X Y R G B" for every landscape point of a grid (X from 5 by 20, Y from 5 by 20) of a window dump.
grid_colours() {
    dump_layout "$1"
    local Y
    for Y in $(seq 5 20 235); do
        od -An -v -tu1 -w"$DUMP_LINE" -j $((DUMP_PIXELS + (Y * scale + scale / 2) * DUMP_LINE)) -N "$DUMP_LINE" "$1" |
            awk -v Y="$Y" -v s="$scale" -v n="$DUMP_BYTES" '{
                for (X = 5; X < 320; X += 20) { i = (X * s + int(s / 2)) * n + 1; print X, Y, $(i + 2), $(i + 1), $i }
            }'
    done
}

# The colour "R G B" shown at a landscape point, read from an X window dump.
pixel() {
    dump_window "$WORK/shot.xwd"
    pixel_in "$WORK/shot.xwd" "$1" "$2"
}
