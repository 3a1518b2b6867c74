#!/usr/bin/env bash
# A puzzle started from the main menu's Play button: the replay tool's `board` dump, a drag seen in it,
# the in-game menu with the hint, and leaving by the quit item and by the window's close button.
. "$(dirname "$0")/common.bash"

home=$(make_home game)
mkdir -p "$WORK/shots"
# Landscape points: frame (x, y) is landscape (319 - y, x). The tab lies at frame (5, 5), the hint item
# at frame (40, 10), the quit item at frame (90, 20).
cat >"$WORK/play.txt" <<'SCRIPT'
frames 2
tap 10 10
frames 2
tap 59 166
frames 1
board
shot scattered
tap 314 5
frames 1
tap 309 40
frames 1
tap 314 5
frames 1
shot open_hint
tap 299 90
frames 5
SCRIPT
replay play "$WORK/play.txt" --home "$home" --shots "$WORK/shots" || fail "replay exited $?"
log="$WORK/play.log"
grep -qx "state 5" "$log" || fail "the game screen never showed"
grep -Eqx "board pieces 9 flags 4 completed 0 active 1" "$log" || fail "board header: $(grep '^board' "$log")"
pieces=$(grep -Ec '^piece [0-8] leader 1 group [0-8] x -?[0-9]+\.[0-9]{3} y -?[0-9]+\.[0-9]{3} w [0-9]+ h [0-9]+ rot 0 shift -?[0-9]+ -?[0-9]+ centre -?[0-9]+\.[0-9]{3} -?[0-9]+\.[0-9]{3}$' "$log")
[ "$pieces" = 9 ] || fail "expected 9 piece lines, got $pieces"
grep -qx "order 0 1 2 3 4 5 6 7 8" "$log" || fail "a new game starts in identity order"
# Tab, hint, tab, quit: four clicks after the Play click; the quit item ends the program.
[ "$(grep -c '^sound click$' "$log")" = 5 ] || fail "clicks: $(grep -c '^sound click$' "$log")"
grep -qx "exit 0" "$log" || fail "the quit item did not end the program"
for shot in scattered open_hint; do [ -s "$WORK/shots/$shot.png" ] || fail "no $shot.png"; done
cmp -s "$WORK/shots/scattered.png" "$WORK/shots/open_hint.png" && fail "the open menu changed nothing"

# A drag of the top piece (8) from its centre shows in its position and shift; the close button then
# quits.
read -r x y < <(awk '/^piece 8 /{ print int($21), int($22) }' "$log")
cat >"$WORK/drag.txt" <<SCRIPT
frames 2
tap 10 10
frames 2
tap 59 166
frames 1
down $((319 - y)) $x
move $((319 - y - 1)) $((x + 1))
move $((319 - y - 20)) $((x + 10))
up $((319 - y - 20)) $((x + 10))
board
close
SCRIPT
replay drag "$WORK/drag.txt" --home "$home" || fail "drag replay exited $?"
before=$(awk '/^piece 8 /{ print $8, $10, $18, $19 }' "$log")
after=$(awk '/^piece 8 /{ print $8, $10, $18, $19 }' "$WORK/drag.log")
read -r bx by bsx bsy <<<"$before"
expected=$(awk -v x="$bx" -v y="$by" -v sx="$bsx" -v sy="$bsy" \
    'BEGIN { printf "%.3f %.3f %d %d", x + 10, y + 20, sx + 10, sy + 20 }')
[ "$after" = "$expected" ] || fail "piece 8 after the drag: '$after', expected '$expected'"
grep -q '^order .* 8$' "$WORK/drag.log" || fail "the dragged piece is drawn last"
grep -qx "exit 0" "$WORK/drag.log" || fail "the close button did not end the program"

# The pawn picks the fancy figures; with the rotation box ticked too, the board's flags are 8 + 16. The
# figure pieces are stacked from x 62, the parts and rectangles lie in the strip left of it.
for rotation in off on; do
    {
        echo "frames 2"
        echo "tap 10 10"
        echo "frames 2"
        echo "tap 303 162"
        [ "$rotation" = on ] && echo "tap 279 222"
        echo "tap 59 166"
        echo "frames 1"
        echo "board"
        echo "close"
    } >"$WORK/fancy_$rotation.txt"
    replay "fancy_$rotation" "$WORK/fancy_$rotation.txt" --home "$home" || fail "fancy replay exited $?"
    flags=8
    [ "$rotation" = on ] && flags=24
    header=$(grep '^board' "$WORK/fancy_$rotation.log")
    [[ "$header" =~ ^board\ pieces\ ([0-9]+)\ flags\ $flags\ completed\ 0\ active\ 1$ ]] ||
        fail "fancy board header: $header"
    count=${BASH_REMATCH[1]}
    { [ "$count" -gt 9 ] && [ "$count" -le 255 ]; } || fail "fancy piece count $count"
    [ "$(grep -c '^piece ' "$WORK/fancy_$rotation.log")" = "$count" ] || fail "fancy piece lines"
    grep -q '^piece 0 leader 1 group 0 x 62\.[0-9]* y 0\.[0-9]* ' "$WORK/fancy_$rotation.log" ||
        [ "$rotation" = on ] || fail "the first figure is not stacked at (62, 0)"
done
echo "ok"
