#!/usr/bin/env bash
# Makes a folder of seeds for every fuzz target, each in its target's own input format, from the outside
# test files in ../shared/corpus, the game's assets and saves written by the game itself.
#   fuzz/make_seeds.sh FUZZ_BUILD_FOLDER SEEDS_FOLDER
set -eu
FUZZ_BUILD=$(cd "$1" && pwd)
OUT=$2
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
CORPUS="$SOURCE/../shared/corpus"
mkdir -p "$OUT"

seeds() {
    mkdir -p "$OUT/$1"
    echo "$OUT/$1"
}

# Small files only: the fuzzer mutates big ones slowly.
small_files() {
    find "$@" -type f -size -64k ! -name '*.tsv' ! -name '*.rgb16' 2>/dev/null || true
}

# A copy of each file with one byte put in front (the byte the target reads first).
prefixed() {
    local folder=$1 byte=$2 file
    shift 2
    while read -r file; do
        { printf '%b' "\\0$(printf '%03o' "$byte")"; cat "$file"; } >"$folder/$byte-$(basename "$file")"
    done
}

dir=$(seeds asset_formats_fuzz)
small_files "$SOURCE/assets" | grep -E '\.bmpa?$' | xargs -r cp -t "$dir"

dir=$(seeds bmp_reader_fuzz)
small_files "$CORPUS/bmp" | grep '\.bmp$' | while read -r f; do cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"; done
small_files "$SOURCE/tests/data/gfx" | grep '\.bmp$' | xargs -r cp -t "$dir"
# The game's own small pictures, so that a checkout without the outside corpus still has seeds.
small_files "$SOURCE/assets" | grep '\.bmp$' | head -20 | xargs -r cp -t "$dir"

# The first byte is the scale: 1 + byte % 150 percent (99 gives 100 %, 39 gives 40 %, 16 gives 17 %).
dir=$(seeds image_decoder_fuzz)
for byte in 99 39 16; do
    small_files "$CORPUS/jpeg" "$CORPUS/png" "$SOURCE/tests/data/gfx" | grep -E '\.(jpg|png)$' | prefixed "$dir" "$byte"
done

# TIFF data as it follows "Exif\0\0": made here in both byte orders, and taken from the outside JPEG
# files that carry Exif data.
dir=$(seeds exif_orientation_fuzz)
printf 'MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0' >"$dir/mm-6"
printf 'II\x2a\0\x08\0\0\0\x02\0\x1a\x01\x05\0\x01\0\0\0\x26\0\0\0\x12\x01\x03\0\x01\0\0\0\x08\0\0\0\0\0\0\0' >"$dir/ii-8"
printf 'II\x2a\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x03\0' >"$dir/ii-3-cut"
grep -lraP 'Exif\x00\x00' "$CORPUS/jpeg" 2>/dev/null | head -20 | while read -r f; do
    offset=$(grep -obUaP 'Exif\x00\x00' "$f" | head -1 | cut -d: -f1)
    tail -c +"$((offset + 7))" "$f" | head -c 4096 >"$dir/$(basename "$f").tiff"
done

dir=$(seeds menu_files_fuzz)
cp "$SOURCE/assets/base_font_mask.bmp" "$dir"
small_files "$CORPUS/bmp/good" | grep '\.bmp$' | head -20 | xargs -r cp -t "$dir"

dir=$(seeds wave_fuzz)
small_files "$CORPUS/wav" | grep '\.wav$' | while read -r f; do cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"; done
small_files "$SOURCE/assets" | grep '\.wav$' | xargs -r cp -t "$dir"

# Rotate key then volume, 32 bits each, little-endian; short files keep the defaults for what they miss.
dir=$(seeds settings_fuzz)
printf '\x26\x00\x00\x00\x32\x00\x00\x00' >"$dir/up-50"
printf '\x86\x00\x00\x00\x64\x00\x00\x00' >"$dir/central-100"
printf '\x41\x00\x00\x00\xff\xff\xff\xff' >"$dir/a-too-loud"
printf '\x70\x00\x00\x00' >"$dir/f1-only"
: >"$dir/empty"

# "TVMC", version 1, style, difficulty, rotation, picture count, selected, the folder, then the pictures:
# 0 and a preset's number, or 1 and a path, lengths in 16 bits.
dir=$(seeds menu_choices_fuzz)
presets() { for i in "$@"; do printf '\000%b' "\\0$(printf '%03o' "$i")"; done; }
{ printf 'TVMC\001\000\002\000\000\010\000\001\000\000\000'; presets 0 1 2 3 4 5 6 7; } >"$dir/presets"
{
    printf 'TVMC\001\000\003\031\001\012\000\003\000\004\000/tmp'
    presets 0 1
    printf '\001\015\000/tmp/mine.jpg'
    presets 2 3 4 5 6 7
    printf '\001\014\000/tmp/its.png'
} >"$dir/two-of-mine"

dir=$(seeds saved_game_fuzz)
"$FUZZ_BUILD/fuzz/saved_game_seeds" "$dir" >/dev/null

# "TVRC", version 1, the count, then each record: the picture's name (length in 16 bits), style,
# piece count (16 bits), rotation, best time and fewest moves (32 bits each).
dir=$(seeds records_fuzz)
printf 'TVRC\001\001\000\000\000\010\000cats.bmp\002\020\000\000\240\206\001\000\050\000\000\000' >"$dir/one"
printf 'TVRC\001\000\000\000\000' >"$dir/none"
printf 'TVCK\001\100\102\017\000\005\000\000\000\004\000\000\000\000\000\000\000' >"$dir/clock"
# "TVPV", version 1, shown, size step, corner.
printf 'TVPV\001\001\002\000' >"$dir/preview"

# The first byte chooses the mask the input replaces (outlines and parts in catalogue order).
dir=$(seeds figure_catalogue_fuzz)
index=0
for name in mask_dolphin d0 d1 d2 mask_car car0 car1 car2 mask_cat cat0 cat1 mask_woman w0 w1 \
    mask_leaf leaf0 leaf1 leaf2 leaf3 mask_pear pear0 pear1 mask_moon moon0 moon1 mask_hat hat0 hat1 \
    mask_pawn pawn0 pawn1 mask_jar jar0 jar1 mask_plane p0 p1 p2 mask_bottle b0 b1; do
    echo "$SOURCE/assets/$name.bmpa" | prefixed "$dir" "$index"
    index=$((index + 1))
done

for folder in "$OUT"/*/; do echo "$(basename "$folder"): $(find "$folder" -maxdepth 1 -type f | wc -l) seeds"; done
