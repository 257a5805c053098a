#!/usr/bin/env bash
# Processor time of a tool button with the pointer resting on it, against the
# pointer elsewhere: on a display server when there is one and no Qt platform
# is named by the caller, where every cursor read of the hover poll is a round
# trip; otherwise offscreen.
set -euo pipefail
if [ -z "${QT_QPA_PLATFORM:-}" ] && command -v xvfb-run >/dev/null; then
    # As in editor.sh: the program's standard error is handed past xvfb-run
    # on descriptor 3, so that only figures reach standard output.
    xvfb-run -a sh -c 'exec "$0" 2>&3' "$BUILD_DIR/bench/hover_bench" 3>&2
else
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$BUILD_DIR/bench/hover_bench"
fi
