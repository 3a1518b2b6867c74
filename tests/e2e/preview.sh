#!/usr/bin/env bash
# The preview of the finished picture, by its keys and its panel item: V shows it in each of its sizes
# and hides it again, Shift+V takes it round the corners; every frame of the preview differs from every
# other, the frame with it hidden is the one before it showed, and a preview moved to a corner shows as
# one stepped there. preview.dat keeps it across a restart, and the hint, under the pieces, stays as it
# was. Set PREVIEW_SHOTS=DIR to keep the frames for a look.
. "$(dirname "$0")/common.bash"

SHOTS=${PREVIEW_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS/first" "$SHOTS/again" "$SHOTS/never"
home=$(make_home preview)

start() { printf 'frames 258\ntap 40 165\nframes 2\n'; }
# The hint, shown by the eye item of the game's menu; the menu closed again.
hint() { printf 'tap 314 5\nframes 2\ntap 309 40\nframes 2\n'; }
shot() { printf 'frames 1\nshot %s\n' "$1"; }

# Top right (the first corner), then each corner clockwise: reached by Shift+V with the large preview,
# hidden, and stepped through its sizes there.
{
    start
    shot hidden
    for size in 0 1 2; do
        echo "key 86"
        shot "top_right_$size"
    done
    for corner in bottom_right bottom_left top_left; do
        echo "key 86 shift"
        shot "${corner}_moved"
        echo "key 86"
        shot "${corner}_hidden"
        for size in 0 1 2; do
            echo "key 86"
            shot "${corner}_$size"
        done
    done
} >"$WORK/first.txt"
replay first "$WORK/first.txt" --home "$home" --shots "$SHOTS/first" || fail "the first run exited $?"

cd "$SHOTS/first"
shown=(top_right_{0,1,2} bottom_right_{0,1,2} bottom_left_{0,1,2} top_left_{0,1,2})
for a in "${shown[@]}"; do
    cmp -s hidden.png "$a.png" && fail "$a shows no preview"
    for b in "${shown[@]}"; do
        [ "$a" \< "$b" ] && cmp -s "$a.png" "$b.png" && fail "$a and $b show the same frame"
    done
done
for corner in bottom_right bottom_left top_left; do
    cmp -s hidden.png "${corner}_hidden.png" || fail "the preview hidden in the $corner corner left a trace"
    cmp -s "${corner}_2.png" "${corner}_moved.png" || fail "the preview moved to the $corner corner left a trace"
done
cd - >/dev/null
[ "$(od -An -tx1 "$home/preview.dat" | tr -d ' \n')" = 5456505601010200 ] ||
    fail "preview.dat does not hold the large preview at the top left: $(od -An -tx1 "$home/preview.dat")"

# A new start shows the preview where it was left; the hint lies under it, and shows as a game that never
# showed a preview shows it once the preview is hidden.
{
    start
    shot kept
    hint
    shot hint_preview
    echo "key 86"
    shot hint
    hint
    # The panel's Preview item, by a long press on the tab, shows the small preview again.
    printf 'down 314 5\nframes 80\nup 314 5\nframes 1\ntap 220 117\n'
    shot panel_small
} >"$WORK/again.txt"
replay again "$WORK/again.txt" --home "$home" --shots "$SHOTS/again" || fail "the second run exited $?"
cmp -s "$SHOTS/again/kept.png" "$SHOTS/first/top_left_2.png" || fail "the preview was not kept across a restart"
cmp -s "$SHOTS/again/panel_small.png" "$SHOTS/first/top_left_0.png" ||
    fail "the panel's Preview item did not show the small preview"

{
    start
    hint
    shot hint
} >"$WORK/never.txt"
replay never "$WORK/never.txt" --home "$(make_home never)" --shots "$SHOTS/never" || fail "the run without a preview exited $?"
cmp -s "$SHOTS/again/hint.png" "$SHOTS/never/hint.png" || fail "the hint changed with the preview"
cmp -s "$SHOTS/again/hint_preview.png" "$SHOTS/again/hint.png" && fail "the preview did not show over the hint"
true
