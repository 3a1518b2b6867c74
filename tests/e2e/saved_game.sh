#!/usr/bin/env bash
# A half-done 6 x 6 classic game with rotation is quit by the game menu's quit item and resumed at the
# next start: the first frame after the resume is the last frame before the quit, pixel for pixel, and
# the board is the same. A resumed run goes straight to the game, without the intro.
. "$(dirname "$0")/common.bash"

home=$(make_home saved)
mkdir -p "$WORK/shots"

# Landscape points: frame (x, y) is landscape (319 - y, x).
land() { echo "$((319 - $2)) $1"; }
piece_field() { awk -v p="$2" -v f="$3" '$1 == "piece" && $2 == p { print $f }' "$WORK/$1.log" | tail -n 1; }
centre() { printf '%d %d\n' "$(piece_field "$1" "$2" 21 | cut -d. -f1)" "$(piece_field "$1" "$2" 22 | cut -d. -f1)"; }

# The main menu: classic style, six steps up to 6 x 6, rotation on, Play.
{
    echo "frames 2"
    echo "tap 10 10"
    echo "frames 2"
    echo "tap 250 162"
    for _ in 1 2 3 4 5 6; do echo "tap 305 193"; done
    echo "tap 279 222"
    echo "tap 59 166"
    echo "frames 1"
    echo "board"
} >"$WORK/start.txt"
replay start "$WORK/start.txt" --home "$home" --start-tick 5000 || fail "start replay exited $?"
grep -Eqx "board pieces 36 flags 18 completed 0 active 1" "$WORK/start.log" ||
    fail "board header: $(grep '^board' "$WORK/start.log")"

# Pieces 35 and 34 (the top two) are turned upright with the rotate key while held.
turn_upright() {
    local log=$1 piece=$2 rot
    rot=$(piece_field "$log" "$piece" 16)
    read -r x y < <(centre "$log" "$piece")
    echo "down $(land "$x" "$y")"
    for _ in $(seq $(((4 - rot) % 4))); do echo "key 134"; done
    echo "up $(land "$x" "$y")"
}
{
    cat "$WORK/start.txt"
    turn_upright start 35
    turn_upright start 34
    echo "board"
} >"$WORK/upright.txt"
# Each run replays the menu from its first state, so the choices the run before kept are forgotten.
rm -f "$home/menu_choices.dat"
replay upright "$WORK/upright.txt" --home "$home" --start-tick 5000 || fail "upright replay exited $?"
for p in 34 35; do [ "$(piece_field upright $p 16)" = 0 ] || fail "piece $p is still turned"; done

# Piece 35 is dragged by the difference of the two shifts, so it snaps to 34; piece 20 is moved too.
dx=$(($(piece_field upright 34 18) - $(piece_field upright 35 18)))
dy=$(($(piece_field upright 34 19) - $(piece_field upright 35 19)))
read -r x y < <(centre upright 35)
read -r x20 y20 < <(centre upright 20)
{
    cat "$WORK/upright.txt"
    echo "down $(land "$x" "$y")"
    echo "move $(land $((x + 1)) "$y")"
    echo "move $(land $((x + dx)) $((y + dy)))"
    echo "up $(land $((x + dx)) $((y + dy)))"
    echo "down $(land "$x20" "$y20")"
    echo "move $(land $((x20 + 12)) $((y20 + 7)))"
    echo "up $(land $((x20 + 12)) $((y20 + 7)))"
    echo "frames 1"
    echo "shot before"
    echo "board"
    echo "tap 314 5"
    echo "frames 1"
    echo "tap 299 90"
    echo "frames 5"
} >"$WORK/quit.txt"
rm -f "$home/menu_choices.dat"
replay quit "$WORK/quit.txt" --home "$home" --start-tick 5000 --shots "$WORK/shots" || fail "quit replay exited $?"
grep -qx "sound glue" "$WORK/quit.log" || fail "piece 35 did not join piece 34"
grep -qx "exit 0" "$WORK/quit.log" || fail "the quit item did not end the program"
[ -s "$home/puzzle_game" ] || fail "no saved game after the quit item"
saved=$(md5sum <"$home/puzzle_game")

# The next start asks, the answer Yes opens the game screen at once.
cat >"$WORK/resume.txt" <<'SCRIPT'
answer yes
frames 1
shot after
board
close
SCRIPT
replay resume "$WORK/resume.txt" --home "$home" --shots "$WORK/shots" || fail "resume replay exited $?"
grep -qx 'message "Would you like to load the current incomplete puzzle?" "Info" -> yes' "$WORK/resume.log" ||
    fail "no question at the start"
grep -qx "state 0" "$WORK/resume.log" && fail "the intro ran after the resume"
grep -qx "state 5" "$WORK/resume.log" || fail "the game screen did not open"
cmp -s "$WORK/shots/before.png" "$WORK/shots/after.png" || fail "the resumed frame differs from the last one"
last_board() { awk '/^board /{ n = 0 } /^(board|piece|order)/{ block[n++] = $0 } END { for (i = 0; i < n; i++) print block[i] }' "$1"; }
diff <(last_board "$WORK/quit.log") <(last_board "$WORK/resume.log") >&2 ||
    fail "the resumed board differs"
# The close button saves the same puzzle again.
[ "$(md5sum <"$home/puzzle_game")" = "$saved" ] || fail "the close button changed the saved puzzle"

# Declined: the file stays, and the intro follows.
printf 'answer no\nframes 3\nclose\n' >"$WORK/decline.txt"
replay decline "$WORK/decline.txt" --home "$home" || fail "decline replay exited $?"
grep -qx "state 0" "$WORK/decline.log" || fail "the intro did not follow a No"
[ "$(md5sum <"$home/puzzle_game")" = "$saved" ] || fail "a No changed the saved puzzle"
echo "ok"
