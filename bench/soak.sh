#!/usr/bin/env bash
# Soaks the real firmware with N random byte programs (default 100000) from
# a fixed seed in the simulator, split over every core, and prints the
# programs run, how many halted, how many still ran when their time was up,
# and the faults found. Usage: bench/soak.sh [N] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
programs="${1:-100000}"
seed="${2:-20261214}"
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target firmware_soak --parallel "$(nproc)" >/dev/null
workers="${SOAK_JOBS:-$(nproc)}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((w = 0; w < workers; ++w)); do
    share=$(( programs / workers + (w < programs % workers ? 1 : 0) ))
    "$build_dir/bench/firmware_soak" "$share" "$((seed + w))" >"$out/$w.txt" 2>"$out/$w.err" &
done
status=0
wait || status=$?
for name in soak_programs soak_halts soak_still_running soak_faults; do
    echo "$name $(cat "$out"/*.txt | awk -v n="$name" '$1 == n {s += $2} END {print s + 0}') programs"
done
cat "$out"/*.err >&2
faults=$(cat "$out"/*.txt | awk '$1 == "soak_faults" {s += $2} END {print s + 0}')
[[ $faults -eq 0 ]]
