#!/usr/bin/env bash
# The game under faults from outside: no assets at all, each asset missing in turn, a data folder that
# cannot be written, and screenshots that cannot be written. It must start, keep every control working,
# quit cleanly and say what is missing.
. "$(dirname "$0")/common.bash"

# Through the intro, a new game, the in-game menu opened and the puzzle abandoned, a second game quit
# from the menu (which saves it).
cat >"$WORK/play.txt" <<'SCRIPT'
frames 2
key 32
frames 3
tap 59 166
frames 3
tap 314 5
frames 1
tap 300 56
frames 3
tap 59 166
frames 3
tap 314 5
frames 1
tap 299 90
frames 3
SCRIPT

# Exit status and log of a run that must end normally; the stderr lines go to NAME.err.
run_game() {
    local name=$1
    shift
    "$BUILD/tavorinex-replay" "$WORK/play.txt" "$@" >"$WORK/$name.log" 2>"$WORK/$name.err" ||
        { cat "$WORK/$name.err"; fail "$name: exited $?"; }
    grep -qx "exit 0" "$WORK/$name.log" || fail "$name: no exit 0 line"
}

# No asset at all: every asset the game loads is named once.
mkdir -p "$WORK/empty" "$WORK/empty-data"
run_game empty --home "$WORK/empty" --data "$WORK/empty-data"
for name in popup_menu.bmp popup_menu_closed.bmp plus.bmp click.wav base_font_mask.bmp cats.bmp mask_cat.bmpa; do
    [ "$(grep -c "\"$name\"" "$WORK/empty.err")" = 1 ] || fail "$name is not named exactly once on stderr"
done
[ -z "$(sort "$WORK/empty.err" | uniq -d)" ] || fail "an asset was named twice"
grep -q "^state 5" "$WORK/empty.log" && fail "a game started without its picture"

# Each asset missing in turn: the same play ends normally and names the missing file.
home=$(make_home full)
run_game full --home "$home" --data "$WORK/full-data"
[ -s "$WORK/full.err" ] && fail "a complete asset folder reported: $(cat "$WORK/full.err")"
[ "$(grep -c '^state 5$' "$WORK/full.log")" = 2 ] || fail "the play script no longer reaches two games"
[ -f "$WORK/full-data/puzzle_game" ] || fail "quitting from the menu saved nothing"
for asset in "$SOURCE"/assets/*; do
    name=$(basename "$asset")
    case $name in *.md | *.png) continue ;; esac
    mv "$home/$name" "$WORK/aside"
    rm -rf "$WORK/turn-data"
    run_game "without-$name" --home "$home" --data "$WORK/turn-data"
    grep -q "\"$name\"" "$WORK/without-$name.err" || fail "missing $name is not named on stderr"
    # The menus still start, abandon and quit games; only the selected preset's own picture is needed.
    if [ "$name" != house1.bmp ]; then
        [ "$(grep -c '^state 5$' "$WORK/without-$name.log")" = 2 ] || fail "without $name the games were not played"
    fi
    mv "$WORK/aside" "$home/$name"
done

# The data folder cannot be made (its name is taken by a file): the quit still ends the game, nothing
# is lost and nothing is written.
echo keep >"$WORK/not-a-folder"
run_game unwritable --home "$home" --data "$WORK/not-a-folder/data"
[ "$(cat "$WORK/not-a-folder")" = keep ] || fail "the file in the data folder's way was changed"
# The player is told, once, that the puzzle was not kept; a missing folder is no damaged file.
[ "$(grep -c '^message "Your unfinished puzzle could not be kept: the folder does not exist." "Error" -> ok$' \
    "$WORK/unwritable.log")" = 1 ] || fail "the failed save was not told once: $(grep message "$WORK/unwritable.log")"
grep -q "could not be read" "$WORK/unwritable.err" && fail "a missing data folder was taken for a damaged file"

# Screenshots into a folder that cannot be written fail the run with a message.
printf 'frames 2\nshot menu\n' >"$WORK/shot.txt"
for shots in "$WORK/not-a-folder" "$WORK/no/such/folder"; do
    status=0
    "$BUILD/tavorinex-replay" "$WORK/shot.txt" --home "$home" --shots "$shots" >"$WORK/shot.log" 2>"$WORK/shot.err" ||
        status=$?
    [ "$status" = 3 ] || fail "a shot into $shots that could not be written gave exit status $status"
    grep -q "cannot write the shot $shots/menu.png" "$WORK/shot.err" || fail "no message for the shot into $shots"
done
echo "fault injection: ok"
