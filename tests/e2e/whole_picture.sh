#!/usr/bin/env bash
# The picture made whole is the puzzle finished: a rectangular 3 x 3 puzzle is put together as a player
# did it, the top row and the bottom row each joined first, then the centre piece dropped between them
# (it fits both rows at once), then the two pieces left. Every piece lies in its place once the last
# one drops, and that drop plays the completion chime. P is pressed on the way, for a look at the count. Set
# WHOLE_SHOTS=DIR to keep the pictures for a look.
. "$(dirname "$0")/common.bash"

SHOTS=${WHOLE_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
home=$(make_home whole)

# Every group is brought to the same place: 13 pixels right of the picture's own, clear of the menu's
# tab. The centre piece first goes out of the way, to the left edge, where the rows leave it in sight.
cat >"$WORK/whole.txt" <<SCRIPT
frames 258
tap 231 166
tap 40 165
frames 2
# the centre piece out of the way
down 104 227
move 166 0
frames 1
up 166 0
frames 1
# bottom row: left
down 104 83
move 104 16
frames 1
up 104 16
frames 1
# bottom row: middle joins it
down 60 3
move 60 96
frames 1
up 60 96
frames 1
# bottom row: right
down 316 163
move 104 176
frames 1
up 104 176
frames 1
# top row: left
down 210 163
move 316 16
frames 1
up 316 16
frames 1
# top row: middle
down 316 96
move 316 109
frames 1
up 316 109
frames 1
# top row: right
down 210 96
move 316 189
frames 1
up 316 189
frames 1
# the centre piece joins both rows
down 166 0
move 210 160
frames 1
up 210 160
frames 1
key 80
frames 1
shot two_joined
# middle row: left
down 210 83
move 145 83
frames 1
up 145 83
frames 1
# middle row: right, the last
down 210 3
move 210 176
frames 1
up 210 176
frames 1
board
key 80
frames 1
shot finished
SCRIPT

replay whole "$WORK/whole.txt" --home "$home" --shots "$SHOTS" || fail "the replay exited $?"
log=$WORK/whole.log
glue=$(grep -c '^sound glue$' "$log" || true)
[ "$glue" = 8 ] || fail "the pieces joined $glue times, not 8: $(cat "$log")"
[ "$(grep -c '^sound complete$' "$log")" = 1 ] || fail "the whole picture did not play the chime: $(cat "$log")"
[ "$(grep -v '^sound click$' "$log" | grep '^sound' | tail -n 1)" = "sound complete" ] ||
    fail "the chime did not come with the last drop"
grep -q '^board pieces 9 flags 1 completed 1 active 1$' "$log" || fail "the board is not completed: $(grep '^board' "$log")"
[ "$(grep -c '^piece .* leader 1 ' "$log")" = 1 ] || fail "more than one group is left"
