#!/usr/bin/env bash
# Fuzzes the project-file reader with clang's libFuzzer: installs clang and
# its fuzzer runtime when missing, builds into build-fuzz, and runs for the
# given number of seconds (default 60) on every core, starting from the
# corpus in tests/fuzz/corpus and the project files in tests/data.
# New inputs that reach new code land in build-fuzz/corpus; a crash or a
# hang leaves its input in build-fuzz/findings and fails the run. Keep such
# an input in tests/fuzz/regressions once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

bash scripts/install-deps.sh
missing=()
for package in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target project_file_fuzzer --parallel "${JOBS:-$(nproc)}"

mkdir -p build-fuzz/corpus build-fuzz/findings
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
jobs="${FUZZ_JOBS:-$(nproc)}"
log=build-fuzz/fuzz.log
status=0
build-fuzz/tests/fuzz/project_file_fuzzer build-fuzz/corpus tests/fuzz/corpus \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -jobs="$jobs" -workers="$jobs" -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
    >"$log" 2>&1 || status=$?
# Each worker writes its own log; the figures are their sums.
runs=$(cat fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s+=$1} END {print s+0}')
crashes=$(ls build-fuzz/findings | grep -c '^crash-' || true)
hangs=$(ls build-fuzz/findings | grep -c '^timeout-' || true)
mv fuzz-*.log build-fuzz/ 2>/dev/null || true
echo "fuzz_inputs_run $runs inputs"
echo "fuzz_crashes $crashes inputs"
echo "fuzz_hangs $hangs inputs"
[[ $status -eq 0 && $crashes -eq 0 && $hangs -eq 0 ]]
