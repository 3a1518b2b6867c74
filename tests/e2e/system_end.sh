#!/usr/bin/env bash
# The desktop ends a game without the player: the X server goes away (the session ends, the display is
# lost), or a logout, a shutdown or a terminal sends SIGTERM, SIGHUP or SIGINT, twice in a row where a
# second one could cut the first one's save short. The game ends promptly and keeps the unfinished puzzle
# as the close button does: the next start offers it, the resumed window shows the last frame before the
# end pixel for pixel, and closing it again saves the very same bytes. A signal while the next start asks
# about the saved puzzle is no answer: the puzzle stays.
. "$(dirname "$0")/common.bash"

# zenity asks about the saved puzzle; Return answers Yes.
command -v zenity >/dev/null || fail "zenity is not installed"
mkdir -p "$WORK/bin"
for tool in zenity xdotool xwd; do ln -s "$(command -v "$tool")" "$WORK/bin/$tool"; done
# Background jobs of a script ignore SIGINT unless job control is on; a terminal's game does not.
set -m
export XDG_DATA_HOME="$WORK/data"

# The pixels of a window dump, without its header.
frame_of() {
    dump_layout "$1"
    tail -c +$((DUMP_PIXELS + 1)) "$1"
}

# Waits up to 20 s until the window shows the same frame twice in a row and that frame differs from the
# dump $1 (or, with $2 "same", equals it); leaves the frame in $WORK/now.xwd.
wait_frame() {
    local previous=""
    for _ in $(seq 100); do
        dump_window "$WORK/now.xwd" 2>/dev/null || { sleep 0.2; continue; }
        local now
        now=$(frame_of "$WORK/now.xwd" | md5sum)
        if [ "${2:-}" = same ]; then
            [ "$now" = "$(frame_of "$1" | md5sum)" ] && return 0
        elif [ "$now" = "$previous" ] && [ "$now" != "$(frame_of "$1" | md5sum)" ]; then
            return 0
        fi
        previous=$now
        sleep 0.2
    done
    return 1
}

# Waits up to $2 tenths of a second for the game to end; then its exit code is in $code.
wait_game_end() {
    for _ in $(seq "$2"); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && return 1
    code=0
    wait "$1" || code=$?
}

saved_file() { echo "$XDG_DATA_HOME/tavorinex/puzzle_game"; }

# An unfinished game in a fresh window: the main menu's Play, then a drag across the middle of the board.
play_a_while() {
    start_game_in_xvfb 210 219 env PATH="$WORK/bin" GSETTINGS_BACKEND=memory
    xdotool key --window "$WINDOW" space
    local menu="$WORK/menu.xwd"
    for _ in $(seq 100); do
        read -r r _ b <<<"$(pixel 5 15)"
        [ "$b" -ge 130 ] && [ "$b" -le 150 ] && [ "$r" -le 24 ] && break
        sleep 0.2
    done
    dump_window "$menu"
    click 59 166 0   # Play
    wait_frame "$menu" || fail "$1: the game screen did not settle after Play"
    cp "$WORK/now.xwd" "$WORK/board.xwd"
    xdotool mousemove --window "$WINDOW" $((160 * SCALE)) $((120 * SCALE)) mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove --window "$WINDOW" $(((160 + 8 * step) * SCALE)) $(((120 - 5 * step) * SCALE))
    done
    xdotool mouseup 1
    wait_frame "$WORK/menu.xwd" || fail "$1: the board did not settle after the drag"
    cp "$WORK/now.xwd" "$WORK/before.xwd"
}

# The next start answers Yes to the question; the window must come back to the frame before the end.
resume_and_close() {
    local box
    GAME_LOG="$WORK/resume.log"
    env PATH="$WORK/bin" GSETTINGS_BACKEND=memory "$GAME_HOME/tavorinex" >"$GAME_LOG" 2>&1 &
    GAME=$!
    wait_game_window
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Info$' | head -n 1) ||
        fail "$1: the next start did not offer the saved puzzle"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_frame "$WORK/before.xwd" same || fail "$1: the resumed window does not show the last frame before the end"
    kill -TERM "$GAME"
    wait_game_end "$GAME" 100 || fail "$1: the resumed game did not end on SIGTERM"
    GAME=
    [ "$code" = 0 ] || fail "$1: the resumed game exited $code on SIGTERM"
}

# How the game is ended | its exit code
cases=(
    "xserver 1"
    "TERM 0"
    "HUP+TERM 0"
    "INT+INT 0"
)
for case in "${cases[@]}"; do
    read -r how expected <<<"$case"
    rm -f "$(saved_file)"
    play_a_while "$how"
    if [ "$how" = xserver ]; then
        kill "$XVFB"
    else
        IFS=+ read -ra signals <<<"$how"
        for signal in "${signals[@]}"; do kill "-$signal" "$GAME"; done
    fi
    # At once, as far as a loaded machine lets it (it takes a fraction of a second): a game that keeps
    # running is the fault.
    wait_game_end "$GAME" 100 || fail "$how: the game still runs 10 s after the end"
    GAME=
    [ "$code" = "$expected" ] || fail "$how: the game exited $code, not $expected"
    [ -s "$(saved_file)" ] || fail "$how: no saved puzzle"
    leftovers=$(find "$XDG_DATA_HOME/tavorinex" -name 'puzzle_game?*')
    [ -z "$leftovers" ] || fail "$how: the save left $leftovers behind"
    saved=$(md5sum <"$(saved_file)")

    if [ "$how" = xserver ]; then
        grep -q "the connection to the display was lost" "$WORK/game.log" || fail "xserver: $(cat "$WORK/game.log")"
        wait "$XVFB" 2>/dev/null || true
        start_xvfb 210 219
    fi
    resume_and_close "$how"
    [ "$(md5sum <"$(saved_file)")" = "$saved" ] || fail "$how: the resumed puzzle was saved differently"
    kill "$XVFB"
    wait "$XVFB" 2>/dev/null || true
    echo "$how: ok"
done
# A signal while the question about the saved puzzle is open is no answer: the puzzle is kept, and the
# deal named on the command line is not saved over it.
start_xvfb
saved=$(md5sum <"$(saved_file)")
for signal in INT HUP TERM; do
    GAME_LOG="$WORK/question.log"
    env PATH="$WORK/bin" GSETTINGS_BACKEND=memory "$GAME_HOME/tavorinex" --deal 9ZW3EFQYUPAE >"$GAME_LOG" 2>&1 &
    GAME=$!
    timeout 20 xdotool search --sync --onlyvisible --name '^Info$' >/dev/null ||
        fail "$signal: the start with a deal did not ask about the saved puzzle"
    kill "-$signal" "$GAME"
    wait_game_end "$GAME" 100 || fail "$signal: the game still runs 10 s after the signal during the question"
    GAME=
    [ "$(md5sum <"$(saved_file)")" = "$saved" ] || fail "$signal during the question replaced the saved puzzle"
    echo "$signal during the question: ok"
done
echo "system end: ok"
