#!/usr/bin/env bash
# A key press closes the splash under a real window manager. Starts an X
# server on a free display with openbox on it, shows the splash with the
# probe, and presses a key on the keyboard as a user would: the key goes to
# the window that holds the keyboard, not to the splash by name.
#
#     splash_key.sh <splash_key_probe>
#
# Exits 77 (skipped) when the X server, openbox or xdotool is missing.
set -uo pipefail

probe=$1
# Only a key press that goes nowhere reaches these: the splash's own timer
# cannot close it, so the probe would otherwise run forever.
readonly kStartSeconds=30
readonly kCloseSeconds=20

for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
probe_pid=
cleanup() {
    for pid in $probe_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    [[ -s $work/probe.log ]] && sed 's/^/probe: /' "$work/probe.log"
    exit 1
}

# Xvfb picks a free display itself (tests may run side by side) and writes
# its number once it accepts clients.
mkfifo "$work/display" "$work/wm"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
# Opened for reading and writing, a pipe opens at once even when no one
# will ever write to it; the read's own bound then applies.
read -r -t "$kStartSeconds" number <>"$work/display" || fail "the X server did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number

# openbox runs its start-up command once it manages the screen. Its own
# settings only, whatever the user running the tests has configured.
XDG_CONFIG_HOME=$work openbox --startup "sh -c 'echo up >$work/wm'" >"$work/wm.log" 2>&1 &
wm_pid=$!
read -r -t "$kStartSeconds" _ <>"$work/wm" || fail "openbox did not start: $(cat "$work/wm.log")"

# Under the sanitizers: the X keyboard library hands strndup a buffer that
# ends without a NUL, which strict string checks report although strndup
# reads no further than its bound.
XDG_RUNTIME_DIR=$work ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0" \
    "$probe" >"$work/probe.log" 2>&1 &
probe_pid=$!
window=$(timeout "$kStartSeconds" xdotool search --sync --onlyvisible --pid "$probe_pid" | head -n 1)
[[ -n $window ]] || fail "the splash did not appear"

# The window manager hands over the keyboard a moment after the window
# appears; a key pressed in between would be lost whether or not the splash
# asked for it. Without the request it never comes, and the key below is
# pressed all the same once the wait is over.
deadline=$((SECONDS + kStartSeconds))
while [[ $(xdotool getwindowfocus 2>/dev/null) != "$window" ]] && ((SECONDS < deadline)); do
    sleep 0.1
done
keyboard=$(xdotool getwindowfocus 2>/dev/null)

xdotool key a || fail "xdotool could not press a key"
timeout "$kCloseSeconds" tail --pid="$probe_pid" -s 0.1 -f /dev/null
kill "$probe_pid" 2>/dev/null
wait "$probe_pid"
status=$?
probe_pid=

((status == 0)) || fail "the key press did not close the splash (probe exit status $status;" \
    "the keyboard was with window $keyboard, the splash is window $window)"
cat "$work/probe.log"
