#!/usr/bin/env bash
# Compile time of programs of 250 to 2,000 blocks; a firmware update over a
# pseudo-terminal.
set -euo pipefail
"$BUILD_DIR/bench/compile_bench"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/update_bench"
