#!/usr/bin/env bash
# The replay tool on both layouts and both pixel formats: same log, same pictures on either layout.
. "$(dirname "$0")/common.bash"

cat >"$WORK/script.txt" <<'SCRIPT'
frames 50
shot intro
key 32
frames 50
shot menu
SCRIPT

for format in 565 444; do
    for layout in standard rotated; do
        home=$(make_home "$format-$layout")
        mkdir -p "$WORK/shots-$format-$layout"
        replay "$format-$layout" "$WORK/script.txt" --home "$home" --layout "$layout" --format "$format" \
            --shots "$WORK/shots-$format-$layout" || fail "replay $format $layout exited $?"
        grep -qx "exit 0" "$WORK/$format-$layout.log" || fail "no exit line for $format $layout"
        grep -qx "state 1" "$WORK/$format-$layout.log" || fail "the main menu never showed ($format $layout)"
        for shot in intro menu; do
            [ -s "$WORK/shots-$format-$layout/$shot.png" ] || fail "no $shot.png for $format $layout"
        done
    done
    for shot in intro menu; do
        cmp -s "$WORK/shots-$format-standard/$shot.png" "$WORK/shots-$format-rotated/$shot.png" ||
            fail "$shot differs between the layouts in $format"
    done
    cmp -s "$WORK/565-standard.log" "$WORK/$format-rotated.log" || fail "logs differ for $format"
done

# The display cannot be opened: one message, exit 0.
home=$(make_home fail)
replay fail "$WORK/script.txt" --home "$home" --fail-display || fail "--fail-display exited $?"
[ "$(grep -c 'message "Failed to init GAPI" "Error" -> ok' "$WORK/fail.log")" = 1 ] || fail "GAPI message"
grep -qx "exit 0" "$WORK/fail.log" || fail "no exit 0 after the display failed"

# `memory` prints the heap in use. The tool keeps none of the lines it prints: 20,000 of them (focus
# changes) leave the figure where it was, which 20,000 kept lines would raise by over 600 KB.
home=$(make_home memory)
{
    echo "key 32"
    echo "frames 2"
    echo "memory"
    for _ in $(seq 10000); do printf 'focus lost\nfocus gained\n'; done
    echo "frames 2"
    echo "memory"
} >"$WORK/memory.txt"
replay memory "$WORK/memory.txt" --home "$home" || fail "the memory replay exited $?"
[ "$(grep -c '^display suspended$' "$WORK/memory.log")" = 10000 ] || fail "the focus changes were not logged"
mapfile -t figures < <(sed -n 's/^memory \([0-9][0-9]*\)$/\1/p' "$WORK/memory.log")
[ "${#figures[@]}" = 2 ] || fail "memory figures: $(grep '^memory' "$WORK/memory.log")"
before=${figures[0]} after=${figures[1]}
[ $((after - before)) -lt 65536 ] || fail "the heap grew from $before to $after bytes over 20,000 log lines"

# Bad arguments and bad scripts are refused before the game starts.
echo "jump 3" >"$WORK/bad.txt"
if replay bad "$WORK/bad.txt" --home "$home"; then fail "a bad script was accepted"; fi
grep -q "line 1" "$WORK/bad.log" || fail "the bad line is not named"
if replay noargs "$WORK/script.txt"; then fail "--home is required"; fi
echo "replay tool: ok"
