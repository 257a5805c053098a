#!/usr/bin/env bash
# Installs what is missing, builds, registers the control library for this
# user and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [[ -x build/tools/regsvr ]]; then
    build/tools/regsvr "$PWD/build/controls/libkpControls4.so"
fi
exec build/app/Ostrel4 "$@"
