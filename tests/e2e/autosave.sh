#!/usr/bin/env bash
# The unfinished puzzle is kept during play, a moment after every finished move: a run the system ends
# without a save (the replay tool's end, a kill) resumes at its last move, with its clock. A save that
# fails is told once, not at every move, and the clock is then not written against an older saved game.
. "$(dirname "$0")/common.bash"

code=9ZW3EFQYUPAE        # picture 2, classic pieces, 5 x 5, turned, seed 4242

clock_of() { od -An -tu4 -j5 -N8 "$1" | awk '{print $1, $2}'; }
last_board() { awk '/^board /{ n = 0 } /^(board|piece|order)/{ block[n++] = $0 } END { for (i = 0; i < n; i++) print block[i] }' "$1"; }
drag() { printf 'down %d %d\nmove %d %d\nup %d %d\n' "$1" "$2" $(($1 + 17)) $(($2 + 15)) $(($1 + 19)) $(($2 + 16)); }

# Two drops, each followed by a second of play; the script then ends as the system would end the game.
home=$(make_home home)
{
    echo "frames 2"
    drag 160 120
    echo "frames 60"
    drag 100 60
    echo "frames 60"
    echo "board"
} >"$WORK/play.txt"
replay play "$WORK/play.txt" --home "$home" --deal "$code" || fail "the play exited $?"
[ -s "$home/puzzle_game" ] || fail "nothing was kept during play"
read -r elapsed moves <<<"$(clock_of "$home/puzzle_clock")"
{ [ "$moves" = 2 ] && [ "$elapsed" -gt 0 ]; } || fail "the kept clock holds $elapsed ms and $moves moves"
for left in "$home"/*.tmp-*; do [ -e "$left" ] && fail "a temporary file was left: $(ls "$home")"; done

printf 'answer yes\nframes 1\nboard\nclose\n' >"$WORK/resume.txt"
replay resume "$WORK/resume.txt" --home "$home" || fail "the resume exited $?"
grep -qx "state 5" "$WORK/resume.log" || fail "the kept puzzle was not resumed"
diff <(last_board "$WORK/play.log") <(last_board "$WORK/resume.log") >&2 || fail "the resumed board is not the played one"

# The saves fail (a file-size limit lets the small clock through but not the saved game): the player is
# told once for all the moves, and the clock of the older saved game is left as it was.
cp "$home/puzzle_game" "$WORK/old_game"
cp "$home/puzzle_clock" "$WORK/old_clock"
{
    echo "answer no"
    echo "frames 2"
    drag 160 120
    echo "frames 60"
    drag 100 60
    echo "frames 60"
    echo "tap 314 5"
    echo "frames 2"
    echo "tap 299 90"
    echo "frames 2"
} >"$WORK/full.txt"
(
    trap '' XFSZ
    ulimit -f 1
    replay full "$WORK/full.txt" --home "$home" --deal "$code"
) || fail "the play on a full disk exited $?"
told='message "Your unfinished puzzle could not be kept: the file would be larger than the system allows." "Error" -> ok'
[ "$(grep -cxF "$told" "$WORK/full.log")" = 1 ] || fail "the failed saves were not told once: $(grep message "$WORK/full.log")"
cmp -s "$home/puzzle_game" "$WORK/old_game" || fail "the older saved game changed"
cmp -s "$home/puzzle_clock" "$WORK/old_clock" || fail "a clock was written against the older saved game"
grep -qx "exit 0" "$WORK/full.log" || fail "the quit did not end the game"
echo "autosave: ok"
