#!/usr/bin/env bash
# Drops, flatten and rebuild, Save and Open on programs of up to 2,000 blocks;
# the splash against a bare window, on a display server when there is one.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/editor_bench"
if command -v xvfb-run >/dev/null; then
    xvfb-run -a "$BUILD_DIR/bench/splash_bench"
else
    QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/splash_bench"
fi
