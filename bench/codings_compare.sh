#!/bin/sh
# Runs the coding benchmarks and prints our throughput against the peers':
# lzw_decode / gzip -d on the same 50 MB compress -b12 stream, run-length coding / memcpy.
# Usage: bench/codings_compare.sh [path to codings_bench]
set -eu
bench=${1:-build-data-rel/codings_bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_format=json --benchmark_min_time=0.5 >"$out"
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def rate(name):
    b = runs.get(name)
    return b.get("bytes_per_second") if b and not b.get("error_occurred") else None
for name in sorted(runs):
    r = rate(name)
    print(f"{name:24s} {r / 1e6:10.1f} MB/s" if r else f"{name:24s} skipped")
def ratio(a, b, label):
    ra, rb = rate(a), rate(b)
    print(f"{label:40s} " + (f"{ra / rb:6.2f}" if ra and rb else "n/a"))
ratio("BM_LzwDecode50M", "BM_GzipDecode50M", "lzw_decode / gzip -d (goal >= 1.0)")
ratio("BM_RleDecodeScreen", "BM_MemcpyScreen", "rle_decode / memcpy")
ratio("BM_RleEncodeScreen", "BM_MemcpyScreen", "rle_encode / memcpy")
PY
