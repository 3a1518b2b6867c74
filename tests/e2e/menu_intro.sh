#!/usr/bin/env bash
# The intro end to end: twelve clicks over 256 frames, the finished picture presented once more, then the
# main menu; a tap while piece 5 flies ends it at the next frame with five clicks. Both on the standard
# and on the rotated layout, which must show the same pictures.
. "$(dirname "$0")/common.bash"

home=$(make_home intro)

cat >"$WORK/full.txt" <<'SCRIPT'
frames 256
shot last_intro
frames 1
shot handover
frames 1
shot first_menu
SCRIPT
cat >"$WORK/tap.txt" <<'SCRIPT'
frames 101
shot before_tap
tap 160 120
frames 1
shot after_tap
frames 1
shot menu
SCRIPT

for layout in standard rotated; do
    for run in full tap; do
        mkdir -p "$WORK/$layout-$run"
        replay "$layout-$run" "$WORK/$run.txt" --home "$home" --layout "$layout" --shots "$WORK/$layout-$run" ||
            fail "$run on $layout exited $?"
    done
    log="$WORK/$layout-full.log"
    [ "$(grep -c '^sound click$' "$log")" = 12 ] || fail "the intro did not click twelve times ($layout)"
    [ "$(grep -vc '^sound click$' "$log")" = 3 ] || fail "unexpected lines in the intro's log ($layout)"
    grep -qx "state 1" "$log" || fail "the main menu never showed ($layout)"
    shots="$WORK/$layout-full"
    cmp -s "$shots/last_intro.png" "$shots/handover.png" || fail "the intro's last picture was not shown again"
    cmp -s "$shots/last_intro.png" "$shots/first_menu.png" && fail "the menu did not replace the intro"

    log="$WORK/$layout-tap.log"
    [ "$(grep -c '^sound click$' "$log")" = 5 ] || fail "a tap in frame 100 should leave five clicks ($layout)"
    shots="$WORK/$layout-tap"
    cmp -s "$shots/before_tap.png" "$shots/after_tap.png" || fail "the frame after the tap drew something ($layout)"
    cmp -s "$shots/menu.png" "$WORK/$layout-full/first_menu.png" || fail "the menu after the tap differs ($layout)"
done
for shot in full/last_intro full/first_menu tap/before_tap; do
    cmp -s "$WORK/standard-$shot.png" "$WORK/rotated-$shot.png" || fail "$shot differs between the layouts"
done
echo "menu intro: ok"
