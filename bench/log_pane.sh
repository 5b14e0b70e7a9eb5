#!/usr/bin/env bash
# log_pane.sh [BUILD_DIR] [LINES]: times LINES (default 10,000) lines of about 60
# bytes logged through the wizard's own cp into its real log pane under Xvfb,
# beside the same lines set as whole-text replacements of a GTK text buffer
# (that part takes half a minute at 10,000 lines).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
lines=${2:-10000}
cmake --build "$build" --target bench_log_pane >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$top/tests/with-display" "$build/bench/bench_log_pane" "$lines" 2> >(grep -v -e dbus-daemon -e SpiRegistry >&2)
