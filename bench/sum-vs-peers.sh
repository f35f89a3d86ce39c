#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# md5b64sum beside md5sum, `openssl dgst -md5 -binary | base64` and its own single-thread path
# (-j1) on one 1 GiB file in the page cache, in one hyperfine run; then md5b64sum's speed on
# the file against our in-memory single-stream MD5 speed, measured in the same run by the
# benchmark row md5b64/MD5/OneText/1048576 just before and just after hyperfine (target
# 0.97x), and against the two peers (target: faster). Builds the release program and the
# benchmarks first. MD5B64_SUM_MIB sets the file's size in MiB (1024 by default),
# MD5B64_SUM_RUNS the runs of each command (5). With MD5B64_TARGETS_OUT set, each target's
# line is appended to that file for bench/targets.py.
set -euo pipefail
cd "$(dirname "$0")/.."

sh tools/setup-debian.sh hyperfine openssl coreutils python3 libbenchmark-dev libssl-dev pkgconf
cmake --workflow --preset release >&2
cmake --workflow --preset bench >&2

mib=${MD5B64_SUM_MIB:-1024}
file=$(mktemp /tmp/md5b64sum-bench-XXXXXX)
json=$(mktemp /tmp/md5b64sum-bench-XXXXXX.json)
before=$(mktemp /tmp/md5b64sum-bench-XXXXXX.json)
after=$(mktemp /tmp/md5b64sum-bench-XXXXXX.json)
trap 'rm -f "$file" "$json" "$before" "$after"' EXIT
# Random bytes, so that nothing can take a short cut on a pattern; read once so that every
# command finds the file in the page cache.
head -c "$((mib * 1024 * 1024))" /dev/urandom > "$file"
cat "$file" > /dev/null

# The commands must agree before their speed means anything.
ours=$(build/release/md5b64sum "$file" | cut -d' ' -f1)
peer=$(openssl dgst -md5 -binary "$file" | base64)
hex=$(md5sum "$file" | cut -d' ' -f1)
[ "$ours" = "$peer" ] || { echo "md5b64sum and openssl disagree: $ours $peer" >&2; exit 1; }
[ "$(build/release/md5b64sum -j1 "$file" | cut -d' ' -f1)" = "$ours" ] ||
  { echo "md5b64sum and md5b64sum -j1 disagree" >&2; exit 1; }
[ "$(build/release/md5b64sum --hex "$file" | cut -d' ' -f1)" = "$hex" ] ||
  { echo "md5b64sum --hex and md5sum disagree" >&2; exit 1; }

# Our MD5 on 1 MiB in memory, one stream: the speed that reading the file should reach.
in_memory() {
  build/bench/bench/md5b64_bench --benchmark_filter='md5b64/MD5/OneText/1048576$' \
    --benchmark_repetitions=3 --benchmark_out="$1" --benchmark_out_format=json >&2
}

echo "## machine: $(nproc) cores usable, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "## commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown), file: $mib MiB; load: $(cut -d' ' -f1-3 /proc/loadavg)"
in_memory "$before"
hyperfine --warmup 1 --runs "${MD5B64_SUM_RUNS:-5}" --style basic --export-json "$json" \
  -n md5b64sum "build/release/md5b64sum '$file'" \
  -n 'md5b64sum -j1' "build/release/md5b64sum -j1 '$file'" \
  -n md5sum "md5sum '$file'" \
  -n 'openssl | base64' "openssl dgst -md5 -binary '$file' | base64"
in_memory "$after"
echo "## load after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
python3 - "$json" "$before" "$after" "$mib" ${MD5B64_TARGETS_OUT:+"$MD5B64_TARGETS_OUT"} <<'PY'
import json, statistics, sys
runs = {r['command']: r for r in json.load(open(sys.argv[1]))['results']}
mib = int(sys.argv[4])
def median_real_ns(name):
    rows = json.load(open(name))['benchmarks']
    row = next(r for r in rows if r.get('aggregate_name') == 'median')
    return row['real_time'] * {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}[row['time_unit']]
# Wall time for 1 MiB in memory, before and after hyperfine; their mean is the reference.
before, after = median_real_ns(sys.argv[2]), median_real_ns(sys.argv[3])
memory = 1.048576e6 / ((before + after) / 2e9)  # bytes per second
ours = runs['md5b64sum']
speed = mib * 1048576 / ours['mean']
print(f"In memory (md5b64/MD5/OneText/1048576, median wall time): {before / 1e6:.3f} ms before, "
      f"{after / 1e6:.3f} ms after, {memory / 1e6:.1f} MB/s; md5b64sum on the file: "
      f"{speed / 1e6:.1f} MB/s")
print()
print("| md5b64sum FILE against | its time | their time | ratio | target | met |")
print("|---|---|---|---|---|---|")
targets = open(sys.argv[5], "a") if len(sys.argv) > 5 else None
def row(label, ratio, theirs, target, met):
    print(f"| {label} | {ours['mean']:.3f} s | {theirs} | {ratio:.3f}x | {target} "
          f"| {'yes' if met else 'no'} |")
    if targets:
        least = float(target.split()[-1].rstrip('x'))
        targets.write(f"md5b64sum on a {mib} MiB file against {label}: {target}\t"
                      f"{ratio:.3f}x\t{ratio}\t{least}\n")
ratio = speed / memory
row('our MD5 in memory, one stream', ratio, f"{mib * 1048576 / memory:.3f} s", '0.97x',
    ratio >= 0.97)
for name in ('md5sum', 'openssl | base64'):
    ratio = runs[name]['mean'] / ours['mean']
    row(name.replace('|', '\\|'), ratio, f"{runs[name]['mean']:.3f} s", 'above 1x', ratio > 1)
single = runs['md5b64sum -j1']
print(f"| md5b64sum -j1 FILE (no read-ahead) | {ours['mean']:.3f} s | {single['mean']:.3f} s "
      f"| {single['mean'] / ours['mean']:.3f}x | - | - |")
PY
