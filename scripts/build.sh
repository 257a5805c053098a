#!/usr/bin/env bash
# Configures and builds everything into ./build, or into the folder given by
# BUILD_DIR with any extra CMake settings in CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
