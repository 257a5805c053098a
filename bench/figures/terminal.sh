#!/usr/bin/env bash
# The serial terminal's console: bytes per second shown, a 30,000-byte
# stream at the pace of 57,600 baud, and what the terminal keeps of 16 MB
# sent with no line end.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/terminal_bench"
