#!/usr/bin/env bash
# The grid's data model at 100,000 rows: adding, sorting by each column
# type, bytes per row.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/grid_model_bench"
