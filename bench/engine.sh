#!/usr/bin/env bash
# engine.sh [BUILD_DIR]: times the scan and the patching of a synthetic tree of
# add-ons through the real application text, against `grep -rlF '[modreg]'` and
# `cp -r` over the same tree, alternately, and prints each time and the ratios
# of the best times. ADDONS (default 500) and ROUNDS (default 3) set the size.
# Then it prints the peak memory of patching one add-on that holds a file of
# LARGE_MB (default 300) megabytes, and what that file adds to the peak of the
# same add-on without it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
addons=${ADDONS:-500}
rounds=${ROUNDS:-3}
cmake --build "$build" --target tarvolin_headless >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# 20 files per add-on, about 200 kB: main.lua, 12 text files and 4 binary files
# directly in it, a sub-folder with 2 text files and 1 binary; every 50th add-on
# is already registered.
python3 - "$scratch/tree" "$addons" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
random.seed(1)
line = "local value_%d = some_function(argument, %d) -- a comment on the line\r\n"
corpus = "".join(line % (i, i * 7) for i in range(4000)).encode()
def text(size):
    start = random.randrange(len(corpus) - size)
    return corpus[start:start + size]
for n in range(count):
    addon = os.path.join(root, "Addon %03d" % n)
    os.makedirs(os.path.join(addon, "sub"))
    main = text(8000)
    if n % 50 == 0:
        main = b"--[[\r\n[modreg]\r\nAPI=3\r\n]]--\r\n" + main
    files = {"main.lua": main}
    for i in range(12):
        files["part%02d.lua" % i] = text(5000)
    for i in range(4):
        files["image%d.bin" % i] = os.urandom(22000)
    files["sub/a.lua"] = text(5000)
    files["sub/b.txt"] = text(5000)
    files["sub/c.bin"] = os.urandom(30000)
    for name, data in files.items():
        with open(os.path.join(addon, name), "wb") as f:
            f.write(data)
PY
echo "tree: $addons add-ons, $(du -sm "$scratch/tree" | cut -f1) MB, $(find "$scratch/tree" -type f | wc -l) files"

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
best_grep= best_cp= best_scan= best_patch=
keep_best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

# Each timed step starts with no dirty pages from the step before, so that one
# step's write-back does not slow the next.
for round in $(seq "$rounds"); do
	sync
	start=$EPOCHREALTIME
	grep -rlF '[modreg]' "$scratch/tree" >/dev/null
	grep_s=$(elapsed "$start" "$EPOCHREALTIME")

	sync
	start=$EPOCHREALTIME
	cp -r "$scratch/tree" "$scratch/work"
	cp_s=$(elapsed "$start" "$EPOCHREALTIME")

	mkdir "$scratch/patcher"
	sync
	result=$(cd "$scratch/patcher" && BENCH_ROOT="$scratch/work" TARVOLIN_TEST="$top/bench/engine.lua" \
		"$build/tests/support/headless/tarvolin_headless")
	scan_s=$(awk '/^scan/ { print $2 }' <<<"$result")
	patch_s=$(awk '/^patch/ { print $2 }' <<<"$result")
	jobs=$(awk '/^jobs/ { print $2 }' <<<"$result")
	rm -rf "$scratch/work" "$scratch/patcher" "$scratch/copy"

	echo "round $round: grep ${grep_s}s  scan ${scan_s}s ($jobs jobs)  cp -r ${cp_s}s  patch ${patch_s}s"
	best_grep=$(keep_best "$best_grep" "$grep_s")
	best_cp=$(keep_best "$best_cp" "$cp_s")
	best_scan=$(keep_best "$best_scan" "$scan_s")
	best_patch=$(keep_best "$best_patch" "$patch_s")
done

awk -v g="$best_grep" -v s="$best_scan" -v c="$best_cp" -v p="$best_patch" 'BEGIN {
	printf "best: grep %.3fs  scan %.3fs  ratio scan/grep %.2f (target <= 1.5)\n", g, s, s / g
	printf "best: cp -r %.3fs  patch %.3fs  ratio patch/cp %.2f (target <= 1.5)\n", c, p, p / c
}'

# Peak resident memory in MB of patching the add-on $1 alone, in a new working folder.
peak_mb() {
	rm -rf "$scratch/patcher"
	mkdir "$scratch/patcher"
	(cd "$scratch/patcher" && BENCH_ADDON="$1" TARVOLIN_TEST="$top/bench/engine.lua" \
		/usr/bin/time -f %M "$build/tests/support/headless/tarvolin_headless" 2>&1 >/dev/null) |
		awk '{ printf "%.1f", $1 / 1024 }'
}

large_mb=${LARGE_MB:-300}
mkdir -p "$scratch/large/Large"
printf 'large = 1\n' >"$scratch/large/Large/main.lua"
without=$(peak_mb "$scratch/large/Large")
head -c "${large_mb}M" /dev/urandom >"$scratch/large/Large/large.bin"
with=$(peak_mb "$scratch/large/Large")
cmp -s "$scratch/large/Large/large.bin" "$scratch/patcher/backup/Large/large.bin" || { echo "the large file's copy differs"; exit 1; }
awk -v w="$with" -v o="$without" -v mb="$large_mb" 'BEGIN {
	printf "peak memory: %.1f MB with a %d MB file, %.1f MB without it: %.1f MB added (target < 16)\n", w, mb, o, w - o
}'
