#!/usr/bin/env bash
# Records a fixed set of replay runs (every style with rotation off and on: a drag, the rotate key, the game
# menu with the hint, the quit item and a resume; options and help) on both layouts and both pixel formats,
# each run's log and frames in a folder of its own under OUT. Two builds behave the same when
# `diff -r` of their OUT folders is empty.
# Usage: tools/replay_fingerprint.sh BUILD_DIR OUT_DIR
set -eu
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
OUT=$2
rm -rf "$OUT"
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# run NAME HOME LAYOUT FORMAT SCRIPT: the log goes to OUT/LAYOUT-FORMAT/NAME/log, its shots beside it.
run() {
    local name=$1 home=$2 layout=$3 format=$4 script=$5
    local dir="$OUT/$layout-$format/$name"
    mkdir -p "$dir"
    "$BUILD/tavorinex-replay" "$script" --home "$home" --shots "$dir" --layout "$layout" --format "$format" \
        >"$dir/log" 2>&1 || echo "exit status $?" >>"$dir/log"
}

fresh_home() {
    rm -rf "${WORK:?}/home"
    mkdir -p "$WORK/home"
    find "$SOURCE/assets" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$WORK/home" \;
}

styles=("231 166" "256 166" "281 166" "306 165")
for layout in standard rotated; do
    for format in 565 444; do
        for s in 0 1 2 3; do
            for rotation in 0 1; do
                fresh_home
                {
                    echo "frames 258"
                    echo "tap ${styles[$s]}"
                    echo "tap 306 194"
                    [ "$rotation" = 1 ] && echo "tap 279 222"
                    echo "frames 1"
                    echo "shot menu"
                    echo "tap 40 165"
                    echo "frames 2"
                    echo "shot scattered"
                    echo "board"
                    for point in "160 120" "100 60" "250 200" "40 180"; do
                        echo "down $point"
                        echo "move $((${point% *} + 7)) $((${point#* } + 5))"
                        echo "frames 1"
                        echo "key 134"
                        echo "frames 1"
                        echo "up $((${point% *} + 9)) $((${point#* } + 6))"
                        echo "frames 1"
                    done
                    echo "shot dragged"
                    echo "board"
                    echo "tap 314 5"
                    echo "frames 2"
                    echo "shot menu_open"
                    echo "tap 309 40"
                    echo "frames 2"
                    echo "tap 314 5"
                    echo "frames 2"
                    echo "shot hint"
                    echo "tap 299 90"
                    echo "frames 5"
                } >"$WORK/game.txt"
                run "game-$s-$rotation" "$WORK/home" "$layout" "$format" "$WORK/game.txt"
                printf 'answer yes\nframes 1\nshot resumed\nboard\ndown 160 120\nmove 170 130\nframes 1\nup 170 130\nframes 1\nshot moved\nboard\nclose\n' \
                    >"$WORK/resume.txt"
                run "resume-$s-$rotation" "$WORK/home" "$layout" "$format" "$WORK/resume.txt"
            done
        done
        fresh_home
        cat >"$WORK/options.txt" <<'SCRIPT'
frames 100
shot intro
frames 158
shot menu
tap 272 138
frames 40
tap 272 138
frames 40
shot slid
tap 60 194
frames 1
shot options
down 278 48
frames 30
up 278 48
frames 1
down 138 48
frames 60
up 138 48
frames 1
down 156 48
move 186 48
move 216 48
up 216 48
frames 1
shot volume
tap 100 175
frames 1
key 37
frames 1
shot key
tap 208 83
frames 1
shot flipped
tap 160 225
frames 1
tap 175 131
frames 1
shot help
down 309 227
frames 32
up 309 227
frames 1
shot help_end
tap 160 225
frames 2
shot back
close
SCRIPT
        run options "$WORK/home" "$layout" "$format" "$WORK/options.txt"
        cp "$WORK/home/settings.dat" "$OUT/$layout-$format/options/settings.dat" 2>/dev/null || true
    done
done
echo "fingerprint written to $OUT"
