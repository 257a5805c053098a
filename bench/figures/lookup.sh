#!/usr/bin/env bash
# The look-up field over 100,000 SQLite records: drop to the first drawn
# record texts, and a filter keystroke's re-query for ~1% and ~50% matches.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/lookup_bench"
