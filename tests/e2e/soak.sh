#!/usr/bin/env bash
# Soak: a long random session must hold. Over 100,000 stylus and key events from a fixed seed visit every
# screen (intro, main menu with its slides, styles, difficulty and rotation, pictures added by the file
# dialog and by dropping and removed again, options, help) and play many games of every style: the top
# group is dragged onto its neighbours until the puzzle is whole or the game's share of joins is used,
# then pieces are dragged, dropped and turned at random, and the game menu's colour, hint, hide and abort
# items are used. The session ends by the quit item, which saves its last puzzle; a second run resumes
# it, joins more and saves again, a third finishes it. Every run must end cleanly (in the sanitizer build:
# no finding), each resumed board must be the saved one, and the heap in use after the session's second
# last game (classic 3 x 3, as the first) must be within 1 MB of the figure after the first game. The
# figures after every game are printed. SOAK_SEED picks another session; SOAK_SHOTS=DIR keeps a picture of
# the main menu before every game and of every game before it is left.
. "$(dirname "$0")/common.bash"

SEED=${SOAK_SEED:-20}
GAMES=48
BOUND=$((1024 * 1024))
GENERATOR="$SOURCE/tests/e2e/soak_script.awk"
# generate MODE LOG [awk -v options]: a script of the generator on stdout.
generate() {
    local mode=$1 log=$2
    shift 2
    awk -v seed="$SEED" -v games="$GAMES" -v data="$SOURCE/tests/data/gfx" -v home="$home" -v mode="$mode" "$@" \
        -f "$GENERATOR" "$log"
}
started=$SECONDS
# Without the C library's per-thread cache its heap figure is exact, as the sanitizer build's is.
export GLIBC_TUNABLES=glibc.malloc.tcache_count=0

# replay_checked NAME SCRIPT [OPTIONS]: the run must end by the script's own way out, with nothing from the
# sanitizers on its output.
replay_checked() {
    local name=$1 code=0
    replay "$name" "$2" --home "$home" "${@:3}" || code=$?
    if grep -Eq 'runtime error|AddressSanitizer|LeakSanitizer' "$WORK/$name.log"; then
        grep -E -A20 'runtime error|AddressSanitizer|LeakSanitizer' "$WORK/$name.log" | head -40 >&2
        fail "the $name run has a sanitizer finding"
    fi
    [ "$code" = 0 ] || fail "the $name run exited $code: $(tail -n 5 "$WORK/$name.log")"
    grep -qx "exit 0" "$WORK/$name.log" || fail "the $name run did not end by its script"
}
# The last board dump of a log, and the first one.
last_board() {
    awk '/^board /{ n = 0 } /^(board|piece|order)/{ block[n++] = $0 }
         END { for (i = 0; i < n; i++) print block[i] }' "$1"
}
first_board() { awk '/^board /{ b++ } b == 1 && /^(board|piece|order)/' "$1"; }
events() { grep -cE '^(tap|down|move|up|key) ' "$1" || true; }

# The layouts: the same session with every game left at once. The menus make the same choices in both,
# and only a new game draws random numbers, so each game is cut and scattered alike in the real run.
home=$(make_home plan)
generate plan /dev/null >"$WORK/plan.txt"
replay_checked plan "$WORK/plan.txt"
[ "$(grep -c '^board pieces' "$WORK/plan.log")" = "$GAMES" ] || fail "the plan run did not start $GAMES games"

home=$(make_home session)
shots=()
if [ -n "${SOAK_SHOTS:-}" ]; then
    mkdir -p "$SOAK_SHOTS"
    shots=(--shots "$SOAK_SHOTS")
fi
generate play "$WORK/plan.log" -v shots="${#shots[@]}" >"$WORK/session.txt"
replay_checked session "$WORK/session.txt" "${shots[@]}"
[ -s "$home/puzzle_game" ] || fail "the quit item saved no puzzle"
grep -q '^sound glue$' "$WORK/session.log" || fail "the session joined no pieces"
grep -q '^sound complete$' "$WORK/session.log" || fail "the session finished no puzzle"
for state in 2 5 6; do
    grep -qx "state $state" "$WORK/session.log" || fail "the session never showed screen $state"
done

# Two resumes: each board is the one saved, and every join planned on it happens.
previous=session
for run in resume1 resume2; do
    last=0
    [ "$run" = resume2 ] && last=1
    generate resume "$WORK/$previous.log" -v resumeJoins=10 -v last="$last" >"$WORK/$run.txt"
    replay_checked "$run" "$WORK/$run.txt"
    grep -qx 'message "Would you like to load the current incomplete puzzle?" "Info" -> yes' "$WORK/$run.log" ||
        fail "the $run run was not offered the saved puzzle"
    diff <(last_board "$WORK/$previous.log") <(first_board "$WORK/$run.log") >&2 ||
        fail "the $run board differs from the saved one"
    planned=$(sed -n 's/^# planned joins //p' "$WORK/$run.txt")
    joined=$(grep -c '^sound glue$' "$WORK/$run.log" || true)
    { [ "$planned" -gt 0 ] && [ "$joined" = "$planned" ]; } || fail "the $run run joined $joined times of $planned planned"
    previous=$run
done
if grep -qx '# planned to finish' "$WORK/resume2.txt"; then
    grep -qx 'sound complete' "$WORK/resume2.log" || fail "the resumed puzzle was not finished"
fi

total=0
for run in session resume1 resume2; do total=$((total + $(events "$WORK/$run.txt"))); done
[ "$total" -ge 100000 ] || fail "only $total stylus and key events"

# The heap after every game of the session; the first figure is the main menu before any game, the last
# one the saved game before the quit.
mapfile -t figures < <(sed -n 's/^memory //p' "$WORK/session.log")
[ "${#figures[@]}" = $((GAMES + 1)) ] || fail "expected $((GAMES + 1)) memory figures, got ${#figures[@]}"
echo "heap in use, bytes: at the menu ${figures[0]}; after each game ${figures[*]:1:GAMES-1};" \
    "before the quit ${figures[GAMES]}"
first=${figures[1]} end=${figures[GAMES - 1]}
growth=$((end - first))
echo "after game 1: $first; after game $((GAMES - 1)): $end; growth $growth bytes"
[ "${growth#-}" -le "$BOUND" ] || fail "the heap changed by $growth bytes between game 1 and game $((GAMES - 1))"
echo "soak: $total events, $(grep -c '^sound glue$' "$WORK/session.log") joins and" \
    "$(grep -c '^sound complete$' "$WORK/session.log") puzzles finished in the session; $((SECONDS - started)) s"
