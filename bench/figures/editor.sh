#!/usr/bin/env bash
# Drops, flatten and rebuild, Save and Open on programs of up to 2,000 blocks;
# the splash against a bare window, on a display server when there is one and
# no Qt platform is named by the caller.
set -euo pipefail
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/editor_bench"
if [ -z "${QT_QPA_PLATFORM:-}" ] && command -v xvfb-run >/dev/null; then
    # Some versions of xvfb-run join the program's standard error to their
    # standard output, which would mix the bench's chatter into the figures:
    # the program's standard error is handed past xvfb-run on descriptor 3.
    xvfb-run -a sh -c 'exec "$0" 2>&3' "$BUILD_DIR/bench/splash_bench" 3>&2
else
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$BUILD_DIR/bench/splash_bench"
fi
