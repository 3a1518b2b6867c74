#!/usr/bin/env bash
# The additions through the replay tool: a deal code plays the same deal bit for bit (from the command
# line, typed in the main menu, or as today's puzzle of a date), a code that does not decode says so,
# undo brings the board back after drags and sorting, and the clock is kept beside the saved game.
. "$(dirname "$0")/common.bash"

code=9ZW3EFQYUPAE        # picture 2, classic pieces, 5 x 5, turned, seed 4242
today=4VPFDWZHUBT7       # today's puzzle on 2026-01-01

# The board dump of a log: from its `board` line to its `order` line, the Nth dump (1 first).
dump() { awk -v n="$2" '/^board /{k++} k==n{print} k==n && /^order/{exit}' "$WORK/$1.log"; }

drags() {
    for point in "160 120" "100 60" "250 200" "40 180"; do
        echo "down $point"
        echo "move $((${point% *} + 17)) $((${point#* } + 15))"
        echo "up $((${point% *} + 19)) $((${point#* } + 16))"
        echo "frames 1"
    done
}

{
    echo "frames 2"
    echo "shot dealt"
    echo "board"
    drags
    echo "shot dragged"
    echo "board"
} >"$WORK/deal.txt"
for run in 1 2; do
    home=$(make_home "deal$run")
    mkdir -p "$WORK/shots$run"
    replay "deal$run" "$WORK/deal.txt" --home "$home" --shots "$WORK/shots$run" --deal "$code" ||
        fail "the deal run $run exited $?"
done
grep -qx "state 5" "$WORK/deal1.log" || fail "the deal did not start a game"
[ "$(dump deal1 1 | head -1)" = "board pieces 25 flags 18 completed 0 active 1" ] ||
    fail "the deal is not classic 5 x 5 turned: $(dump deal1 1 | head -1)"
cmp -s "$WORK/deal1.log" "$WORK/deal2.log" || fail "the deal played twice logged differently"
for shot in dealt dragged; do
    cmp -s "$WORK/shots1/$shot.png" "$WORK/shots2/$shot.png" || fail "the deal played twice shows another $shot frame"
done

# The same code typed in the main menu (D opens the entry line, Return plays it).
{
    echo "frames 258"
    echo "key 68"
    for ((i = 0; i < ${#code}; i++)); do printf 'key %d\n' "'${code:i:1}"; done
    echo "key 134"
    echo "frames 2"
    echo "board"
} >"$WORK/typed.txt"
replay typed "$WORK/typed.txt" --home "$(make_home typed)" || fail "the typed deal exited $?"
[ "$(dump typed 1)" = "$(dump deal1 1)" ] || fail "the typed code dealt another puzzle"

# Today's puzzle is the deal of the date: T on 2026-01-01 deals the code of that day, another day
# deals another puzzle.
printf 'frames 258\nkey 84\nframes 2\nboard\n' >"$WORK/today.txt"
replay today "$WORK/today.txt" --home "$(make_home today)" --date 2026-01-01 || fail "today exited $?"
replay todaycode "$WORK/deal.txt" --home "$(make_home todaycode)" --deal "$today" || fail "today's code exited $?"
[ "$(dump today 1)" = "$(dump todaycode 1)" ] || fail "today's puzzle is not the deal of its code"
replay tomorrow "$WORK/today.txt" --home "$(make_home tomorrow)" --date 2026-01-02 || fail "tomorrow exited $?"
[ "$(dump tomorrow 1)" != "$(dump today 1)" ] || fail "two days dealt the same puzzle"

# A code that does not decode says so and the game starts as usual.
printf 'frames 2\n' >"$WORK/short.txt"
replay bad "$WORK/short.txt" --home "$(make_home bad)" --deal 9ZW3EFQYUPAF || fail "the bad code exited $?"
grep -qx 'message "The deal code "9ZW3EFQYUPAF" is not a code of any deal." "Deal" -> ok' "$WORK/bad.log" ||
    fail "a bad code was not reported: $(grep message "$WORK/bad.log")"
grep -qx "state 0" "$WORK/bad.log" || fail "the intro did not follow the bad code"

# Undo (Backspace) takes back the drags one by one, redo (Ctrl+Y, Ctrl+Shift+Z) makes them again, and
# Ctrl+Z takes back what was redone and E's and S's sorts.
{
    echo "frames 2"
    echo "board"
    drags
    echo "board"
    for _ in 1 2 3 4; do echo "key 8"; done
    echo "frames 1"
    echo "board"
    echo "key 89 ctrl"
    echo "key 90 ctrl shift"
    echo "frames 1"
    echo "board"
    echo "key 90 ctrl"
    echo "key 90 ctrl"
    echo "key 69"
    echo "frames 1"
    echo "shot edges"
    echo "key 83"
    echo "frames 1"
    echo "shot spread"
    echo "key 8"
    echo "key 8"
    echo "frames 1"
    echo "board"
} >"$WORK/undo.txt"
replay undo "$WORK/undo.txt" --home "$(make_home undo)" --shots "$WORK" --deal "$code" || fail "undo exited $?"
[ "$(dump undo 2)" != "$(dump undo 1)" ] || fail "the drags moved nothing"
[ "$(dump undo 3)" = "$(dump undo 1)" ] || fail "undoing the drags left another board"
[ "$(dump undo 4)" != "$(dump undo 1)" ] || fail "Ctrl+Y and Ctrl+Shift+Z redid nothing"
[ "$(dump undo 5)" = "$(dump undo 1)" ] || fail "undoing the sorts left another board"
cmp -s "$WORK/edges.png" "$WORK/shots1/dealt.png" && fail "E moved nothing"

# The clock goes beside the saved game, never into it: the saved game is as long as without it.
{
    echo "frames 2"
    drags
    echo "tap 314 5"
    echo "frames 2"
    echo "tap 299 90"
    echo "frames 2"
} >"$WORK/quit.txt"
home=$(make_home quit)
replay quit "$WORK/quit.txt" --home "$home" --deal "$code" || fail "the quit run exited $?"
[ -s "$home/puzzle_game" ] || fail "the quit item saved no puzzle"
[ "$(head -c 4 "$home/puzzle_clock")" = "TVCK" ] || fail "no clock beside the saved game"

# A rotate key chosen among the new keys keeps its meaning: with E as the rotate key, E turns the held
# piece and, with nothing held, does not lay out the edges; Ctrl+E turns too.
home=$(make_home rotate)
printf 'E\000\000\000\062\000\000\000' >"$home/settings.dat"
{
    echo "frames 2"
    echo "board"
    echo "key 69"
    echo "key 69 ctrl"
    echo "frames 1"
    echo "board"
    echo "down 160 120"
    echo "key 69"
    echo "key 69 ctrl"
    echo "up 160 120"
    echo "frames 1"
    echo "board"
} >"$WORK/rotate.txt"
replay rotate "$WORK/rotate.txt" --home "$home" --deal "$code" || fail "the rotate key run exited $?"
[ "$(dump rotate 2)" = "$(dump rotate 1)" ] || fail "E, the rotate key, sorted the pieces"
turned=$(diff <(dump rotate 2) <(dump rotate 3) | grep -c '^>' || true)
[ "$turned" -ge 1 ] || fail "E, the rotate key, turned nothing"
diff <(dump rotate 2 | sed 's/ x .* rot / rot /; s/ shift.*//') <(dump rotate 3 | sed 's/ x .* rot / rot /; s/ shift.*//') |
    grep -q 'rot' || fail "the held piece's turn did not change"

# The panel (a long press on the menu's tab) and the progress line leave nothing behind once gone.
{
    echo "frames 2"
    echo "shot before"
    echo "down 314 5"
    echo "frames 80"
    echo "up 314 5"
    echo "frames 1"
    echo "shot panel"
    echo "tap 220 207"
    echo "frames 1"
    echo "shot closed"
    echo "key 80"
    echo "frames 2"
    echo "shot progress"
    echo "frames 300"
    echo "shot faded"
} >"$WORK/panel.txt"
mkdir -p "$WORK/panel"
replay panel "$WORK/panel.txt" --home "$(make_home panel)" --shots "$WORK/panel" --deal "$code" ||
    fail "the panel run exited $?"
cmp -s "$WORK/panel/before.png" "$WORK/panel/panel.png" && fail "the long press on the tab showed no panel"
cmp -s "$WORK/panel/before.png" "$WORK/panel/closed.png" || fail "the closed panel left a trace"
cmp -s "$WORK/panel/before.png" "$WORK/panel/progress.png" && fail "P showed no progress"
cmp -s "$WORK/panel/before.png" "$WORK/panel/faded.png" || fail "the progress line left a trace"

# H shows and hides the hint picture as the game menu's hint item does, without the menu.
{
    echo "frames 2"
    echo "shot plain"
    echo "key 72"
    echo "frames 1"
    echo "shot hinted"
    echo "key 72"
    echo "frames 1"
    echo "shot unhinted"
    echo "tap 314 5"
    echo "frames 1"
    echo "tap 299 39"
    echo "frames 1"
    echo "shot menu_hint"
} >"$WORK/hint.txt"
mkdir -p "$WORK/hint"
replay hint "$WORK/hint.txt" --home "$(make_home hint)" --shots "$WORK/hint" --deal "$code" ||
    fail "the hint run exited $?"
cmp -s "$WORK/hint/plain.png" "$WORK/hint/hinted.png" && fail "H showed no hint picture"
cmp -s "$WORK/hint/plain.png" "$WORK/hint/unhinted.png" || fail "H again left the hint picture shown"
cmp -s "$WORK/hint/hinted.png" "$WORK/hint/menu_hint.png" || fail "H shows another hint than the menu's item"
