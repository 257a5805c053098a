#!/usr/bin/env bash
# Builds every benchmark and prints one line per figure: `name value unit`.
# Each script in bench/figures/ runs one group of benchmarks against the
# build folder it is given and prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR="${BUILD_DIR:-$PWD/build}"
export BUILD_TYPE="${BUILD_TYPE:-Release}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" >/dev/null
for script in bench/figures/*.sh; do
    [ -e "$script" ] || continue
    bash "$script"
done
