#!/usr/bin/env bash
# Writes the README's screenshots into docs/ with the replay tool: the real game on its headless
# display, so each picture is exactly what the window shows at 1x.
# Usage: docs/make_screenshots.sh [BUILD_DIR]   (default: build/ beside docs/)
set -eu
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$SOURCE/build}" && pwd)
[ -x "$BUILD/tavorinex-replay" ] || { echo "no $BUILD/tavorinex-replay: build the game first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One run of the replay tool in a fresh home; its shots go to $WORK/shots.
run() {
    local name=$1 home="$WORK/home-$1"
    mkdir -p "$home" "$WORK/data-$1" "$WORK/shots"
    find "$SOURCE/assets" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$home" \;
    "$BUILD/tavorinex-replay" "$WORK/$name.txt" --home "$home" --data "$WORK/data-$name" --shots "$WORK/shots" \
        >"$WORK/$name.log" 2>&1 || { cat "$WORK/$name.log" >&2; echo "the $name replay failed" >&2; exit 1; }
}

# Landscape points: the picture row's right arrow at (272, 138), the style buttons at (231, 166), (256, 166), (281, 166) and (306, 165), the
# difficulty's plus at (306, 194), the rotation box at (279, 222), Play at (40, 165); in a game the
# menu's tab at (314, 5).
cat >"$WORK/curly.txt" <<'SCRIPT'
frames 258
tap 281 166
tap 306 194
tap 306 194
tap 306 194
tap 279 222
frames 1
shot main_menu
tap 40 165
frames 2
shot curly_game
tap 314 5
frames 2
shot game_menu
close
SCRIPT
run curly

cat >"$WORK/fancy.txt" <<'SCRIPT'
frames 258
tap 272 138
frames 40
tap 306 165
frames 1
tap 40 165
frames 2
shot fancy_game
close
SCRIPT
run fancy

for shot in main_menu curly_game game_menu fancy_game; do
    cp "$WORK/shots/$shot.png" "$SOURCE/docs/$shot.png"
done
echo "screenshots written to $SOURCE/docs"
