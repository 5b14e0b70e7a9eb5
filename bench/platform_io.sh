#!/usr/bin/env bash
# platform_io.sh [BUILD_DIR]: times text-mode io.open against plain fopen on a large file,
# through the real host. SIZE_MB sets the file size (default 32).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake --build "$build" --target tarvolin_headless >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
TARVOLIN_TEST="$top/bench/platform_io.lua" "$build/tests/support/headless/tarvolin_headless"
