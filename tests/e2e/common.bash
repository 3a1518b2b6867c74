# Helpers shared by the whole-program tests. Sourced with the build and source folders as $1 and $2.
# The globals the helpers set are read by the scripts that source this file.
# shellcheck disable=SC2034
set -eu
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# What the helpers below give the script, each set by the helper named:
GAME=           # the game's process id (start_game_in_xvfb; cleared by game_ended)
GAME_HOME=      # its home folder and its output (start_game_in_xvfb)
GAME_LOG=
GAME_STATUS=    # its exit status once it ended (game_ended)
WINDOW=         # its window's id and the window's size and scale (wait_game_window)
WINDOW_WIDTH=
WINDOW_HEIGHT=
SCALE=
DUMP_PIXELS=    # the layout of a window dump (dump_layout)
DUMP_LINE=
DUMP_BYTES=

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

# Polls COMMAND (with its arguments) until it succeeds; fails naming WHAT after SECONDS.
# Usage: wait_for SECONDS WHAT COMMAND...
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            [ -n "${GAME_LOG:-}" ] && echo "The game's log ends:" >&2 && tail -n 5 "$GAME_LOG" >&2
            fail "waited $seconds s for $what"
        fi
        sleep 0.05
    done
}

# Starts an X server of its own and sets DISPLAY. The server picks a free display number itself and
# names it once it takes connections, so tests that start at once never share a display. It is stopped,
# with the game in $GAME if there is one, when the script ends. Arguments are ignored (older scripts
# passed a range of display numbers).
start_xvfb() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    command -v xdotool >/dev/null || fail "xdotool is not installed"
    command -v xwd >/dev/null || fail "xwd is not installed"
    GAME=
    XVFB=
    trap 'stop_xvfb' EXIT
    # A script may start one server after another (each after the last one ended).
    rm -f "$WORK/displayfd"
    mkfifo "$WORK/displayfd"
    # An X server resets itself whenever its last client leaves, and a client that connects meanwhile
    # is turned away: the polls below and between a test's games leave it without clients again and
    # again, so it keeps its state instead.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/displayfd" >"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    local number=
    read -r -t 60 number <"$WORK/displayfd" || true
    rm -f "$WORK/displayfd"
    [ -n "$number" ] || fail "Xvfb named no display: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$number"
    # A client has been seen to be turned away just after the server named its display.
    wait_for 60 "the X server on $DISPLAY to take a client" eval 'xdotool getdisplaygeometry >/dev/null 2>&1'
    export SDL_AUDIODRIVER=dummy
    # In a sanitizer build the X, D-Bus and GL libraries that SDL loads keep memory to the end: only
    # the game's own errors count there.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    [ -d "$XDG_RUNTIME_DIR" ] || mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The real game keeps its saved puzzle and settings in the player's data folder: tests use their own.
    export XDG_DATA_HOME="$WORK/data"
    # The game tells on stderr which screen it shows ("state N"); wait_state reads it from $GAME_LOG.
    export TAVORINEX_STATE_LOG=1
}

# The id of the mapped window titled "Tavorinex" of the process $GAME; fails when there is none. Only
# this game's window counts, not one of an earlier game that is still going away. xdotool dies of a
# window that vanishes while it searches (SDL makes and drops one as the game starts), hence the quiet
# stderr: the search is simply tried again.
game_window_id() {
    xdotool search --all --onlyvisible --pid "$GAME" --name '^Tavorinex$' 2>/dev/null | head -n 1 | grep .
}

game_window_or_end() {
    WINDOW=$(game_window_id) && return 0
    kill -0 "$GAME" 2>/dev/null || fail "the game ended before its window appeared: $(cat "${GAME_LOG:-/dev/null}")"
    return 1
}

# What the display holds, for a failure that concerns the game's window.
describe_windows() {
    local id tree
    # Every top-level window with its state and owner, and whether the server answers at all: a game
    # waiting on a window that the server never shows differs from a server that takes no more clients.
    tree=$(xwininfo -root -children 2>&1) || echo "xwininfo failed: $tree" >&2
    echo "The game's pid: $GAME. All top-level windows of $DISPLAY:" >&2
    echo "$tree" | grep -E '^ +0x' | while read -r id rest; do
        echo "$id $rest | $(xwininfo -id "$id" 2>&1 | grep 'Map State') | $(xprop -id "$id" _NET_WM_PID 2>&1)" >&2
    done
    # Which server the game talks to: its DISPLAY, the X servers running, and the game's end of its
    # socket with the server's end that answers it.
    if [ -n "${GAME:-}" ] && [ -r "/proc/$GAME/environ" ]; then
        echo "The game's $(tr '\0' '\n' <"/proc/$GAME/environ" | grep '^DISPLAY='); X servers: $(pgrep -a Xvfb | tr '\n' ';')" >&2
        echo "Sockets: $(find /tmp/.X11-unix -maxdepth 1 -printf '%M %u %f;' 2>&1)" >&2
        command -v ss >/dev/null && ss -xp 2>/dev/null | grep -E "pid=$GAME,|Xvfb" | head -n 20 >&2
    fi
    # A game still running without its window once went unexplained: where it waits tells why.
    echo "The game's output: $(cat "${GAME_LOG:-/dev/null}" 2>&1)" >&2
    if [ -n "${GAME:-}" ] && kill -0 "$GAME" 2>/dev/null && command -v gdb >/dev/null; then
        timeout 60 gdb -p "$GAME" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
    fi
}

# Waits for the window of the game $GAME to be on the screen; sets WINDOW, WINDOW_WIDTH, WINDOW_HEIGHT
# and SCALE.
wait_game_window() {
    WINDOW=
    local deadline=$((SECONDS + 60))
    until game_window_or_end; do
        [ "$SECONDS" -lt "$deadline" ] || { describe_windows; fail "waited 60 s for the game window"; }
        sleep 0.05
    done
    local geometry
    geometry=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p')
    WINDOW_WIDTH=${geometry%x*}
    WINDOW_HEIGHT=${geometry#*x}
    SCALE=$((WINDOW_WIDTH / 320))
}

# True when the last screen the game in $GAME has shown is $1 (0 intro, 1 main menu, 2 options, 5 game,
# 6 help).
shows_state() {
    [ "$(grep '^state ' "$GAME_LOG" | tail -n 1)" = "state $1" ] && return 0
    kill -0 "$GAME" 2>/dev/null || fail "the game ended while screen $1 was awaited: $(cat "$GAME_LOG")"
    return 1
}

# Waits for the game to show screen $1 (see shows_state).
wait_state() {
    wait_for 60 "screen $1" shows_state "$1"
}

# Starts an X server and the game in a home of its own, its output in $GAME_LOG ("$@" is put before
# the game's command, e.g. env PATH=...; two display numbers in front, as older scripts pass them, are
# ignored). Sets DISPLAY, GAME, GAME_HOME, GAME_LOG, WINDOW and SCALE; everything is stopped when the
# script ends.
start_game_in_xvfb() {
    [[ "${1:-}" =~ ^[0-9]+$ ]] && [[ "${2:-}" =~ ^[0-9]+$ ]] && shift 2
    start_xvfb
    GAME_HOME=$(make_home game)
    GAME_LOG="$WORK/game.log"
    cp "$BUILD/tavorinex" "$GAME_HOME/"
    "$@" "$GAME_HOME/tavorinex" >"$GAME_LOG" 2>&1 &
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
    if [ -n "${XVFB:-}" ]; then
        kill "$XVFB" 2>/dev/null || true
        wait "$XVFB" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}

# A click at a landscape point, as the player sees the game. What it does is awaited by condition.
tap() {
    xdotool mousemove --window "$WINDOW" $(($1 * SCALE + SCALE / 2)) $(($2 * SCALE + SCALE / 2)) click 1
}

# A tap and then a pause of $3 seconds (default 0.5), for scripts that do not wait by condition.
click() {
    tap "$1" "$2"
    sleep "${3:-0.5}"
}

# True when the game has ended; its exit status is then in GAME_STATUS and GAME is cleared.
game_ended() {
    kill -0 "$GAME" 2>/dev/null && return 1
    GAME_STATUS=0
    wait "$GAME" || GAME_STATUS=$?
    GAME=
}

# Writes an X dump of the game window (with whatever covers it on the screen) to $1.
dump_window() {
    xwd -id "$WINDOW" -silent >"$1"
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
    local offset=$((DUMP_PIXELS + ($3 * SCALE + SCALE / 2) * DUMP_LINE + ($2 * SCALE + SCALE / 2) * DUMP_BYTES))
    od -An -tu1 -j "$offset" -N3 "$1" | awk '{print $3, $2, $1}'
}

# "X Y R G B" for every landscape point of a grid (X from 5 by 20, Y from 5 by 20) of a window dump.
grid_colours() {
    dump_layout "$1"
    local Y
    for Y in $(seq 5 20 235); do
        od -An -v -tu1 -w"$DUMP_LINE" -j $((DUMP_PIXELS + (Y * SCALE + SCALE / 2) * DUMP_LINE)) -N "$DUMP_LINE" "$1" |
            awk -v Y="$Y" -v s="$SCALE" -v n="$DUMP_BYTES" '{
                for (X = 5; X < 320; X += 20) { i = (X * s + int(s / 2)) * n + 1; print X, Y, $(i + 2), $(i + 1), $i }
            }'
    done
}

# The colour "R G B" shown at a landscape point, read from an X window dump.
pixel() {
    dump_window "$WORK/shot.xwd"
    pixel_in "$WORK/shot.xwd" "$1" "$2"
}
