#!/usr/bin/env bash
# Runs window tests on a real X server of their own (Xvfb, 1366 x 768, on a display number it picks free), with no
# window manager or under Openbox with tests/display/openbox-rc.xml, so that what a window manager does to the
# station's windows is tested as it happens. Skipped (exit 77) where Xvfb or Openbox is missing.
#   under_x_server_test.sh none|openbox TEST_PROGRAM FILTER
set -euo pipefail
manager=$1
program=$2
filter=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || exit 77
[ "$manager" = none ] || command -v openbox >/dev/null || exit 77
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
if [ "$manager" = openbox ]; then
    openbox --sm-disable --config-file "$here/openbox-rc.xml" --startup "touch $work/openbox-ready" \
        2>"$work/openbox.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -e "$work/openbox-ready" ] && break; sleep 0.1; done
    [ -e "$work/openbox-ready" ] || { cat "$work/openbox.log"; exit 1; }
fi
export TRIBOLOG_TEST_WINDOW_MANAGER=$manager
QT_QPA_PLATFORM=xcb "$program" --gtest_filter="$filter"
