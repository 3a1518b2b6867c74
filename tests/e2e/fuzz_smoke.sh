#!/usr/bin/env bash
# A short run of every fuzz target under AddressSanitizer and UndefinedBehaviorSanitizer, seeded in each
# target's own input format (fuzz/make_seeds.sh), so that a reader that crashes on damaged input fails
# the tests. A build configured with TAVORINEX_FUZZ holds the targets already; otherwise they are built
# in a clang tree of their own. FUZZ_SECONDS sets the time per target (10 by default).
. "$(dirname "$0")/common.bash"

FUZZ_SECONDS=${FUZZ_SECONDS:-10}
if [ -x "$BUILD/fuzz/saved_game_seeds" ] || grep -q '^TAVORINEX_FUZZ:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
    FUZZ_BUILD=$BUILD
else
    command -v clang++ >/dev/null || fail "clang++ is not installed"
    FUZZ_BUILD="$BUILD/fuzz-build"
    CC=clang CXX=clang++ cmake -S "$SOURCE" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORINEX_FUZZ=ON \
        -DTAVORINEX_TESTS=OFF -DTAVORINEX_BENCH=OFF >"$WORK/configure.log" 2>&1 ||
        { cat "$WORK/configure.log"; fail "configure"; }
fi
targets="saved_game_seeds"
for target in "$SOURCE"/fuzz/*_fuzz.cpp; do targets="$targets $(basename "$target" .cpp)"; done
# shellcheck disable=SC2086
cmake --build "$FUZZ_BUILD" --target $targets -j"$(nproc)" >"$WORK/build.log" 2>&1 ||
    { tail -30 "$WORK/build.log"; fail "building the fuzz targets"; }

bash "$SOURCE/fuzz/make_seeds.sh" "$FUZZ_BUILD" "$WORK/seeds" >"$WORK/seeds.log" 2>&1 ||
    { cat "$WORK/seeds.log"; fail "making the seeds"; }
# The targets run side by side, one per processor; each keeps its own temporary folder, so that a
# leftover names its target.
fuzz_one() {
    local name=$1
    export TMPDIR="$WORK/tmp/$name"
    mkdir -p "$TMPDIR"
    "$FUZZ_BUILD/fuzz/$name" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        "$WORK/seeds/$name" >"$WORK/$name.log" 2>&1 || { tail -40 "$WORK/$name.log"; echo "$name found a crash"; return 1; }
    echo "$name: $(grep -o 'DONE.*' "$WORK/$name.log" | tail -1) $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$WORK/$name.log")"
    [ -z "$(ls -A "$TMPDIR")" ] || { echo "$name left files behind: $(ls "$TMPDIR")"; return 1; }
}
names=()
for target in "$SOURCE"/fuzz/*_fuzz.cpp; do
    name=$(basename "$target" .cpp)
    [ -n "$(ls "$WORK/seeds/$name")" ] || fail "$name has no seeds"
    names+=("$name")
done
running=()
failed=0
for name in "${names[@]}"; do
    if [ "${#running[@]}" -ge "$(nproc)" ]; then
        wait "${running[0]}" || failed=1
        running=("${running[@]:1}")
    fi
    fuzz_one "$name" &
    running+=($!)
done
for pid in "${running[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || fail "a fuzz target failed (above)"
echo "fuzz smoke: ok"
