#!/usr/bin/env bash
# The serial terminal's console: bytes per second shown, and a 30,000-byte
# stream at the pace of 57,600 baud.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/terminal_bench"
