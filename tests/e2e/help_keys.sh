#!/usr/bin/env bash
# The help screen by the wheel and the keys, and a gamepad's turn and activate actions, through the
# replay tool. A wheel step scrolls three lines, to the very frame the held down arrow shows after three
# frames; the wheel does nothing on the main menu; Page Down and the arrows scroll with a click each;
# the activate action works the highlighted Back and Escape goes back. In a game the turn action turns
# the held piece by whatever key the player chose.
. "$(dirname "$0")/common.bash"

# Help's down arrow is at (309, 227).
cat >"$WORK/wheel.txt" <<'SCRIPT'
frames 258
shot menu
wheel -2
frames 1
shot menu_wheeled
tap 175 131
frames 1
wheel -2
frames 1
shot wheeled
wheel 2
frames 1
shot top
key 34
key 40
key 40 repeat
key 38
frames 1
shot keyed
key 65537
frames 1
tap 175 131
frames 1
key 27
frames 1
SCRIPT
mkdir -p "$WORK/shots"
replay wheel "$WORK/wheel.txt" --home "$(make_home wheel)" --shots "$WORK/shots" || fail "the wheel run exited $?"
cat >"$WORK/expected.log" <<EXPECTED
state 0
$(for _ in $(seq 12); do echo "sound click"; done)
state 1
sound click
state 6
sound click
sound click
$(for _ in $(seq 4); do echo "sound click"; done)
sound click
state 1
sound click
state 6
sound click
state 1
exit 0
EXPECTED
diff -u "$WORK/expected.log" "$WORK/wheel.log" || fail "the wheel run's log differs"
cmp -s "$WORK/shots/menu.png" "$WORK/shots/menu_wheeled.png" || fail "the wheel changed the main menu"

# The same lines shown by the scroll bar's own arrow: held for six frames, then for ten more.
printf 'frames 258\ntap 175 131\nframes 1\nshot top\ndown 309 227\nframes 6\nup 309 227\nframes 1\nshot arrow6\ndown 309 227\nframes 4\nup 309 227\nframes 1\nshot arrow10\n' \
    >"$WORK/arrow.txt"
mkdir -p "$WORK/arrow_shots"
replay arrow "$WORK/arrow.txt" --home "$(make_home arrow)" --shots "$WORK/arrow_shots" || fail "the arrow run exited $?"
cmp -s "$WORK/shots/wheeled.png" "$WORK/arrow_shots/arrow6.png" || fail "two wheel steps did not scroll six lines"
cmp -s "$WORK/shots/top.png" "$WORK/arrow_shots/top.png" || fail "the wheel did not scroll back to the top"
cmp -s "$WORK/shots/keyed.png" "$WORK/arrow_shots/arrow10.png" && fail "the keys left no highlight"

# The turn action (65536) turns the held piece when E is the rotate key, as E does.
code=9ZW3EFQYUPAE  # classic pieces, 5 x 5, turned
home=$(make_home turn)
printf 'E\000\000\000\062\000\000\000' >"$home/settings.dat"
printf 'frames 2\nboard\n' >"$WORK/deal.txt"
replay deal "$WORK/deal.txt" --home "$home" --deal "$code" || fail "the deal run exited $?"
top=$(awk '/^order /{ print $NF }' "$WORK/deal.log")
read -r x y rot < <(awk -v p="$top" '$1 == "piece" && $2 == p { print int($21), int($22), $16 }' "$WORK/deal.log")
[ -n "$rot" ] || fail "no board in the deal run"
printf 'frames 2\ndown %d %d\nkey 65536\nup %d %d\nframes 1\nboard\n' $((319 - y)) "$x" $((319 - y)) "$x" >"$WORK/turn.txt"
replay turn "$WORK/turn.txt" --home "$home" --deal "$code" || fail "the turn run exited $?"
turned=$(awk -v p="$top" '$1 == "piece" && $2 == p { print $16 }' "$WORK/turn.log")
[ "$turned" = $(((rot + 1) % 4)) ] || fail "piece $top turned from $rot to $turned"
echo "help keys: ok"
