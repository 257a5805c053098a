#!/usr/bin/env bash
# Peak memory of Open on each kind of crafted 64 MB project file: the file is
# written by one process and opened by another, whose rise in peak resident
# memory is the figure.
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
bench="$BUILD_DIR/bench/open_memory_bench"
for kind in empty_rows wide_row huge_cell huge_tree_cell full_tables rows_at_limit; do
    QT_QPA_PLATFORM=offscreen "$bench" write "$kind" "$folder/$kind.orx" >&2
    QT_QPA_PLATFORM=offscreen "$bench" open "$kind" "$folder/$kind.orx"
    rm -f "$folder/$kind.orx"
done
