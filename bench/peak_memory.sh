#!/usr/bin/env bash
# Peak memory of the real game (the replay tool) that starts a 16 x 16 curly puzzle with rotation from
# the first preset picture, draws a few seconds of it, drags a piece and turns it. Prints the largest
# resident set of the whole process in MB, and of the same run quitting in the main menu beside it.
# Usage: bench/peak_memory.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/../tests/e2e/common.bash"

home=$(make_home peak)

menu_script() {
    echo "frames 2"
    echo "tap 10 10"   # past the intro
    echo "frames 2"
}

{
    menu_script
    echo "close"
} >"$WORK/menu.txt"

{
    menu_script
    echo "tap 280 165"  # curly pieces
    for _ in $(seq 25); do echo "tap 306 193"; done  # difficulty up to 16 x 16
    echo "tap 279 222"  # rotation on
    echo "tap 59 166"   # Play
    echo "frames 100"
    echo "down 160 120"
    echo "move 170 130"
    echo "up 170 130"
    echo "frames 10"
    echo "board"
    echo "close"
} >"$WORK/game.txt"

peak() {
    local name=$1
    /usr/bin/time -f "%M" -o "$WORK/$name.rss" "$BUILD/tavorinex-replay" "$WORK/$name.txt" --home "$home" \
        >"$WORK/$name.log" 2>&1 || fail "the $name run failed: $(tail -n 3 "$WORK/$name.log")"
    awk '{ printf "%.1f", $1 / 1024 }' "$WORK/$name.rss"
}

menu=$(peak menu)
game=$(peak game)
grep -q '^board pieces 256 flags 20 ' "$WORK/game.log" ||
    fail "no 256-piece curly game with rotation: $(grep '^board' "$WORK/game.log")"
echo "main menu: $menu MB peak resident"
echo "256-piece game from a preset: $game MB peak resident"
