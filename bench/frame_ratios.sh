#!/usr/bin/env bash
# Runs game_bench's frame benchmarks RUNS times (5 by default) and prints, per run, each game frame
# against the memory limit measured in the same run (medians of three repetitions of processor time;
# for the join frame its own Time column), and how many times faster the whole frame is than pixman.
# The whole frame's two ratios come from GameFrameInTurns, which takes the whole frame, the limit and
# pixman in turns, so that a load on the machine meets all three alike.
# Usage: bench/frame_ratios.sh BUILD_DIR [RUNS]
set -eu
BENCH="$1/bench/game_bench"
RUNS=${2:-5}
printf '%-4s %7s %7s %7s %7s %10s %13s\n' run whole drag1 drag16 join unchanged pixman/whole
for run in $(seq "$RUNS"); do
    "$BENCH" --benchmark_filter='^GameFrame(Drag/.*|Join.*|Unchanged|MemcpyLimit|InTurns)$' --benchmark_format=json \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        2>/dev/null | python3 -c '
import json, sys
times, turns = {}, {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].split("/manual_time")[0]
    times[name] = b["real_time"] if "manual_time" in b["name"] else b["cpu_time"]
    if name == "GameFrameInTurns":
        turns = b
limit = times["GameFrameMemcpyLimit"]
print("%-4s %7.2f %7.2f %7.2f %7.2f %10.2f %13.1f" % (sys.argv[1], turns["whole_per_limit"],
      times["GameFrameDrag/1"] / limit, times["GameFrameDrag/16"] / limit, times["GameFrameJoin"] / limit,
      times["GameFrameUnchanged"] / limit, turns["pixman_per_whole"]))' "$run"
done
