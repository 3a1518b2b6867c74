#!/bin/bash
# The committed assets are exactly what the generator writes: regenerate them into a scratch folder and
# compare byte for byte. Usage: assets_regenerate.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"
source="$2"
photos="$source/../shared/photos"
if [ ! -d "$photos" ] || [ ! -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]; then
    echo "skipped: the photos or the DejaVu fonts are not on this machine"
    exit 0
fi
if ! cmake --build "$build" --target help | grep -q tavorinex-assetgen; then
    echo "skipped: the asset generator is not part of this build (FreeType missing)"
    exit 0
fi
cmake --build "$build" --target tavorinex-assetgen >/dev/null || exit 1
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$build/tavorinex-assetgen" generate "$scratch" "$photos" || exit 1
status=0
for f in "$source"/assets/*; do
    name="$(basename "$f")"
    [ "$name" = CREDITS.md ] && continue
    if ! cmp -s "$f" "$scratch/$name"; then
        echo "differs from the generator's output: assets/$name"
        status=1
    fi
done
for f in "$scratch"/*; do
    name="$(basename "$f")"
    if [ ! -e "$source/assets/$name" ]; then
        echo "generated but not committed: assets/$name"
        status=1
    fi
done
[ $status = 0 ] && echo "assets reproduced byte for byte"
exit $status
