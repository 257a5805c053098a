#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test once; a failed test
# fails the run (no retries).
#   --sanitize   builds into build-sanitize with AddressSanitizer and
#                UndefinedBehaviorSanitizer and runs every test there
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
if [[ "${1:-}" == "--sanitize" ]]; then
    build_dir=build-sanitize
    export CMAKE_ARGS="-DOSTREL_SANITIZE=ON"
    # Qt and the system libraries leak by design at exit; leaks are not the
    # question here, memory errors and undefined behaviour are.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [[ $# -gt 0 ]]; then
    echo "usage: $0 [--sanitize]" >&2
    exit 2
fi

bash scripts/install-deps.sh
BUILD_DIR="$build_dir" bash scripts/build.sh
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
