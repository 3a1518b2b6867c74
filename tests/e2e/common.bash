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

# Starts Xvfb on the first free display number from $1 to $2 and starts the game in a home of its own
# ("$@" after the range are put before the game's command, e.g. env PATH=...). Sets DISPLAY, GAME,
# window and scale; everything is stopped when the script ends.
start_game_in_xvfb() {
    local first=$1 last=$2 n
    shift 2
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
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    GAME_HOME=$(make_home game)
    cp "$BUILD/tavorinex" "$GAME_HOME/"
    "$@" "$GAME_HOME/tavorinex" >"$WORK/game.log" 2>&1 &
    GAME=$!
    window=$(timeout 20 xdotool search --sync --name '^Tavorinex$' | head -n 1) || fail "no game window appeared"
    local geometry
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    WINDOW_WIDTH=${geometry%x*}
    WINDOW_HEIGHT=${geometry#*x}
    scale=$((WINDOW_WIDTH / 320))
}

# Runs on every exit, failures included, so nothing in it may stop the script early.
stop_xvfb() {
    if [ -n "${GAME:-}" ]; then kill "$GAME" 2>/dev/null || true; fi
    kill "$XVFB" 2>/dev/null || true
    wait "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}

# A click at a landscape point, as the player sees the game; then a pause ($3 seconds, default 0.5).
click() {
    xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) click 1
    sleep "${3:-0.5}"
}

# The colour "R G B" shown at a landscape point, read from an X window dump.
pixel() {
    xwd -id "$window" -silent >"$WORK/shot.xwd"
    be32() { od -An -tu1 -j "$2" -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}'; }
    local header bpp line colours offset
    header=$(be32 "$WORK/shot.xwd" 0)
    bpp=$(be32 "$WORK/shot.xwd" 44)
    line=$(be32 "$WORK/shot.xwd" 48)
    colours=$(be32 "$WORK/shot.xwd" 76)
    [ "$bpp" = 32 ] || fail "unexpected dump depth $bpp"
    offset=$((header + colours * 12 + ($2 * scale + scale / 2) * line + ($1 * scale + scale / 2) * 4))
    od -An -tu1 -j "$offset" -N3 "$WORK/shot.xwd" | awk '{print $3, $2, $1}'
}
