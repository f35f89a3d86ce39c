#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# md5b64sum on many files and on the parts of one, beside md5sum and its own single stream,
# in one hyperfine run each:
#   64 files of 16 MiB: md5b64sum (its default -j) against md5sum, one process;
#   10,000 files of 1 KiB: the same;
#   one 1 GiB file: md5b64sum -j1 --etag=8M against md5b64sum -j1 FILE;
#   its ETag checked by md5b64sum -c with no part size against printing it with --etag;
#   its CRC-64/NVME (-a crc64nvme) against cat FILE > /dev/null, the copy out of the page
#   cache that bounds any reader;
#   the same CRC on two threads (-j2) against one (-j1).
# Every file is in the page cache. Builds the release program first. MD5B64_SUM_RUNS sets the
# runs of each command (5 by default); MD5B64_SUM_DIR the folder for the files (a new one in
# /tmp by default, removed at the end). With MD5B64_TARGETS_OUT set, each target's line is
# appended to that file for bench/targets.py.
set -euo pipefail
cd "$(dirname "$0")/.."

sh tools/setup-debian.sh hyperfine coreutils python3
cmake --workflow --preset release >&2
sum=$PWD/build/release/md5b64sum
runs=${MD5B64_SUM_RUNS:-5}

dir=${MD5B64_SUM_DIR:-$(mktemp -d /tmp/md5b64sum-jobs-XXXXXX)}
[ -n "${MD5B64_SUM_DIR:-}" ] || trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/big" "$dir/small"
# Random bytes, so that nothing can take a short cut on a pattern.
for i in $(seq -w 0 63); do
  [ -s "$dir/big/f$i" ] || head -c $((16 << 20)) /dev/urandom > "$dir/big/f$i"
done
python3 - "$dir/small" <<'PY'
import os, sys
for i in range(10000):
    name = os.path.join(sys.argv[1], 'f%05d' % i)
    if not os.path.exists(name):
        with open(name, 'wb') as f:
            f.write(os.urandom(1024))
PY
[ -s "$dir/one" ] || head -c $((1 << 30)) /dev/urandom > "$dir/one"
cat "$dir"/big/* "$dir"/small/* "$dir/one" > /dev/null

# The results must agree before their speed means anything.
for set in big small; do
  (cd "$dir/$set" && cmp <("$sum" --hex f*) <(md5sum f*)) ||
    { echo "md5b64sum --hex and md5sum disagree on the $set files" >&2; exit 1; }
done
etag=$(python3 - "$dir/one" <<'PY'
import hashlib, sys
part, digests = 8 << 20, []
with open(sys.argv[1], 'rb') as f:
    while chunk := f.read(part):
        digests.append(hashlib.md5(chunk).digest())
print(hashlib.md5(b''.join(digests)).hexdigest() + '-' + str(len(digests)))
PY
)
[ "$("$sum" -j1 --etag=8M "$dir/one" | cut -d' ' -f1)" = "$etag" ] ||
  { echo "md5b64sum --etag=8M and Python disagree" >&2; exit 1; }
# The same ETag as head-object prints it, checked with no part size given: one pass over the
# file for every part size that gives its count.
printf '"%s"  one\n' "$etag" > "$dir/etag.list"
(cd "$dir" && "$sum" -c etag.list > /dev/null) ||
  { echo "md5b64sum -c does not pass Python's ETag" >&2; exit 1; }
# A CRC of a large file is taken in pieces on the threads and combined: zlib's CRC-32 of the
# whole file checks that path, and the CRC-64/NVME of two threads must be that of one stream.
crc32=$(python3 -c 'import sys, zlib
crc = 0
with open(sys.argv[1], "rb") as f:
    while chunk := f.read(1 << 24):
        crc = zlib.crc32(chunk, crc)
print("%08x" % crc)' "$dir/one")
[ "$("$sum" -j2 -a crc32 --hex "$dir/one" | cut -d' ' -f1)" = "$crc32" ] ||
  { echo "md5b64sum -a crc32 and zlib disagree on the 1 GiB file" >&2; exit 1; }
[ "$("$sum" -j2 -a crc64nvme "$dir/one")" = "$("$sum" -j1 -a crc64nvme "$dir/one")" ] ||
  { echo "md5b64sum -a crc64nvme gives another value on two threads than on one" >&2; exit 1; }

echo "## machine: $(nproc) cores usable, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "## commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown); load: $(cut -d' ' -f1-3 /proc/loadavg)"
json=$(mktemp /tmp/md5b64sum-jobs-XXXXXX.json)
rows=()
# Runs the two commands in one hyperfine run; the ratio is the second's mean time over the
# first's (the target is met on it), and the same for the processor time (user and system),
# which moves less on a busy machine.
compare() { # name target ours peer
  (cd "$dir" && hyperfine --warmup 1 --runs "$runs" --style basic --export-json "$json" \
    -n ours "$3" -n peer "$4") >&2
  rows+=("$(python3 - "$json" "$1" "$2" ${MD5B64_TARGETS_OUT:+"$MD5B64_TARGETS_OUT"} <<'PY'
import json, sys
r = {x['command']: x for x in json.load(open(sys.argv[1]))['results']}
ours, peer = r['ours'], r['peer']
ratio = peer['mean'] / ours['mean']
cpu = (peer['user'] + peer['system']) / (ours['user'] + ours['system'])
target = float(sys.argv[3])
def cell(x):
    return f"{x['mean']:.3f} s ± {x['stddev']:.3f} (user {x['user']:.3f}, sys {x['system']:.3f})"
print(f"| {sys.argv[2]} | {cell(ours)} | {cell(peer)} | {ratio:.2f}x | {cpu:.2f}x "
      f"| {target:g}x | {'yes' if ratio >= target else 'no'} |")
if len(sys.argv) > 4:
    with open(sys.argv[4], "a") as out:
        out.write(f"{sys.argv[2]} ≥ {target:g}x\t{ratio:.2f}x wall, {cpu:.2f}x processor time"
                  f"\t{ratio}\t{target}\n")
PY
)")
}
compare "64 files of 16 MiB, md5b64sum against md5sum" 1.8 "'$sum' big/*" "md5sum big/*"
compare "10,000 files of 1 KiB, md5b64sum against md5sum" 1.0 "'$sum' small/*" "md5sum small/*"
compare "1 GiB, md5b64sum -j1 --etag=8M against md5b64sum -j1" 4.0 \
  "'$sum' -j1 --etag=8M one" "'$sum' -j1 one"
# At most 1.5 times the time of printing it: the ratio of the times at least 1/1.5.
compare "1 GiB ETag, md5b64sum -c with no part size against md5b64sum --etag (time ≤ 1.5x)" \
  0.67 "'$sum' -c etag.list" "'$sum' --etag one"
compare "1 GiB, md5b64sum -a crc64nvme against cat FILE > /dev/null" 0.8 \
  "'$sum' -a crc64nvme one" "cat one > /dev/null"
# Faster on two threads than on one.
compare "1 GiB, md5b64sum -j2 -a crc64nvme against md5b64sum -j1 -a crc64nvme" 1.0 \
  "'$sum' -j2 -a crc64nvme one" "'$sum' -j1 -a crc64nvme one"
rm -f "$json"

echo
echo "| work | md5b64sum | peer | ratio | CPU-time ratio | target | met |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
