#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (preset "bench"), runs ours and the peers in one run, prints one table
# with the ratios, then the whole-run comparison of the release program with a static C
# program that writes 24 bytes, then md5b64sum on files beside md5sum and OpenSSL
# (bench/sum-vs-peers.sh, bench/sum-jobs.sh), and last the table of every speed target with
# what this run measured (bench/targets.py). Arguments go to the benchmark, for example
# --benchmark_min_time=0.01 for a quick look; MD5B64_WHOLE_RUNS sets the number of whole runs;
# MD5B64_BENCH_FILES=0 leaves out the file benchmarks, which write 3 GiB to /tmp and take
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

# The peers are optional for the build, but a comparison without them says little.
sh tools/setup-debian.sh libbenchmark-dev libssl-dev libcrypto++-dev libisal-dev pkgconf python3
cmake --workflow --preset bench

results=build/bench/bench-results.json
echo "## machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "## commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
build/bench/bench/md5b64_bench --benchmark_out="$results" --benchmark_out_format=json "$@" >&2
echo
python3 bench/compare.py "$results"
echo
whole=build/bench/whole-run.txt
build/bench/bench/md5b64_whole_run "${MD5B64_WHOLE_RUNS:-500}" abc build/bench/md5b64 \
  build/bench/bench/md5b64_floor | tee "$whole"

files=build/bench/files-targets.tsv
: > "$files"
if [ "${MD5B64_BENCH_FILES:-1}" != 0 ]; then
  echo
  MD5B64_TARGETS_OUT=$PWD/$files bash bench/sum-vs-peers.sh
  echo
  MD5B64_TARGETS_OUT=$PWD/$files bash bench/sum-jobs.sh
fi
echo
echo "## targets"
python3 bench/targets.py "$results" "$whole" "$files"
