#!/usr/bin/env bash
# One forced frame of a page of the list grid (100,000 rows, five columns).
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/grid_paint_bench"
