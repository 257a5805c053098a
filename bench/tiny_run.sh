#!/usr/bin/env bash
# Runs every benchmark program once at tiny sizes (OSTREL_BENCH_TINY=1),
# through the scripts in bench/figures/ as bench/run.sh does, against a built
# tree, and fails when a script or a program exits with an error, when a
# program prints anything but figures on its standard output, or when it
# prints no figure (a program that no script runs prints none). The figures
# themselves are not judged: at these sizes they mean nothing.
# Usage: bench/tiny_run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
figures=$(cd "$(dirname "$0")/figures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export OSTREL_BENCH_TINY=1
# No display server is needed: the splash figure, too, runs offscreen.
export QT_QPA_PLATFORM=offscreen

# The scripts run against a stand-in for the build tree in which every
# benchmark program is a wrapper: it runs the real program, keeps its
# standard output, one file per run, and passes it on.
mkdir -p "$work/build/bench" "$work/out"
for entry in "$build"/*; do
    [ "$(basename "$entry")" = bench ] || ln -s "$entry" "$work/build/"
done
programs=()
for program in "$build"/bench/*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    programs+=("$name")
    cat >"$work/build/bench/$name" <<EOF
#!/usr/bin/env bash
out=\$(mktemp "$work/out/$name.XXXXXX")
"$program" "\$@" >"\$out"
status=\$?
cat "\$out"
exit \$status
EOF
    chmod +x "$work/build/bench/$name"
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "no benchmark programs in $build/bench" >&2
    exit 1
fi

failed=0
for script in "$figures"/*.sh; do
    if ! BUILD_DIR="$work/build" bash "$script"; then
        echo "FAILED: $(basename "$script") exited with an error" >&2
        failed=1
    fi
done
# The firmware soak's own script builds as well; its program is run here.
if ! "$work/build/bench/firmware_soak" 20; then
    echo "FAILED: firmware_soak exited with an error" >&2
    failed=1
fi

figure='^[a-z0-9_]+ -?[0-9]+(\.[0-9]+)? [^ ]+$'
for name in "${programs[@]}"; do
    outputs=("$work/out/$name".*)
    if [ ! -e "${outputs[0]}" ]; then
        echo "FAILED: $name was run by no script" >&2
        failed=1
        continue
    fi
    if grep -Evh "$figure" "${outputs[@]}" | grep -q .; then
        echo "FAILED: $name printed other lines than figures:" >&2
        grep -Evh "$figure" "${outputs[@]}" | head -5 >&2
        failed=1
    fi
    if ! grep -Eqh "$figure" "${outputs[@]}"; then
        echo "FAILED: $name printed no figure" >&2
        failed=1
    fi
done
exit $failed
