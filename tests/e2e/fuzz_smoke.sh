#!/usr/bin/env bash
# A short run of every fuzz target under AddressSanitizer and UndefinedBehaviorSanitizer, seeded from the
# outside test files, so that a reader that crashes on damaged input fails the tests.
. "$(dirname "$0")/common.bash"

command -v clang++ >/dev/null || fail "clang++ is not installed"
FUZZ_BUILD="$BUILD/fuzz-build"
CC=clang CXX=clang++ cmake -S "$SOURCE" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORINEX_FUZZ=ON \
    -DTAVORINEX_TESTS=OFF -DTAVORINEX_BENCH=OFF >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log"; fail "configure"; }
corpus="$SOURCE/../shared/corpus"
for target in "$SOURCE"/fuzz/*_fuzz.cpp; do
    name=$(basename "$target" .cpp)
    cmake --build "$FUZZ_BUILD" --target "$name" -j"$(nproc)" >"$WORK/$name.build.log" 2>&1 ||
        { tail -30 "$WORK/$name.build.log"; fail "building $name"; }
    seeds="$WORK/$name-seeds"
    mkdir -p "$seeds"
    if [ -d "$corpus" ]; then
        case $name in
            bmp_reader_fuzz) find "$corpus/bmp" -name '*.bmp' -exec cp {} "$seeds" \; ;;
            image_decoder_fuzz) find "$corpus/jpeg" "$corpus/png" -type f \( -name '*.jpg' -o -name '*.png' \) \
                -size -64k -exec cp {} "$seeds" \; ;;
            *) find "$SOURCE/assets" -name '*.bmp*' -size -64k -exec cp {} "$seeds" \; ;;
        esac
    fi
    "$FUZZ_BUILD/fuzz/$name" -max_total_time=15 -rss_limit_mb=2048 -print_final_stats=0 "$seeds" \
        >"$WORK/$name.log" 2>&1 || { tail -40 "$WORK/$name.log"; fail "$name found a crash"; }
    echo "$name: $(grep -o 'DONE.*' "$WORK/$name.log" | tail -1)"
done
echo "fuzz smoke: ok"
