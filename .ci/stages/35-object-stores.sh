#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# md5b64sum against real object stores on 127.0.0.1. An S3 server (fauxqs, which computes
# multipart ETags as AWS documents) takes files uploaded with the AWS CLI at its default and
# at 5 MiB and 16 MiB parts, with s3cmd and with rclone; each ETag that head-object reads back
# must equal md5b64sum's under the uploader's rule and a model's, and `md5b64sum -c` must pass
# the quoted remote ETags with no part size given and fail wrong ones. The CLI's CRC32, CRC32C,
# SHA1 and SHA256 of whole files, parts and multipart composites, recorded by a listener on
# 127.0.0.1 as the CLI sends them, must equal md5b64sum -a's. The Azure Blob emulator
# (Azurite) must take md5b64sum's digest as Content-MD5 and refuse a wrong one. Nothing listens
# beyond loopback; the servers are stopped at the end.
set -euo pipefail

# Packages through the one apt step, which waits while another apt or dpkg holds the lock.
sh tools/setup-debian.sh awscli s3cmd rclone curl iproute2 python3 ca-certificates
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  sh tools/setup-debian.sh nodejs npm
fi

# The programs as the test preset builds them, else from the release preset.
if [ -f build/test/build.ninja ]; then
  cmake --build --preset test --target md5b64sum
  program=$PWD/build/test/md5b64sum
else
  cmake --preset release >/dev/null
  cmake --build --preset release --target md5b64sum
  program=$PWD/build/release/md5b64sum
fi

# The servers from the npm registry, pinned, in a folder of this stage's own.
npm_dir=$PWD/build/object-stores
mkdir -p "$npm_dir"
[ -f "$npm_dir/package.json" ] || echo '{ "private": true }' >"$npm_dir/package.json"
installed() { node -p "require('$npm_dir/node_modules/$1/package.json').version" 2>/dev/null; }
if [ "$(installed fauxqs)" != 1.9.2 ] || [ "$(installed azurite)" != 3.35.0 ]; then
  npm install --prefix "$npm_dir" --no-audit --no-fund --save-exact fauxqs@1.9.2 azurite@3.35.0
fi
# fauxqs needs Node.js 20 (Debian 12 has 18): then one from the npm registry, in the same folder.
node=node
if [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  [ -x "$npm_dir/node_modules/.bin/node" ] ||
    npm install --prefix "$npm_dir" --no-audit --no-fund --save-exact node@20.20.2
  node=$npm_dir/node_modules/.bin/node
fi
python3 tests/object-stores/patch_fauxqs.py "$npm_dir/node_modules/fauxqs"

# From here on every request goes to 127.0.0.1, never through a proxy.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost

work=$(mktemp -d)
pids=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local pid
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# listening_port PID LOG: the one TCP port PID listens on, after checking that all it
# listens on (TCP and UDP) is on 127.0.0.1.
listening_port() {
  local pid=$1 log=$2 sockets try
  for try in $(seq 300); do
    sockets=$(ss -ltunpH | grep "pid=$pid," || true)
    [ -n "$sockets" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: server $pid ended:" >&2; cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  [ -n "$sockets" ] || { echo "FAIL: server $pid does not listen" >&2; cat "$log" >&2; exit 1; }
  sleep 0.5 # anything else it opens while starting
  sockets=$(ss -ltunpH | grep "pid=$pid,")
  if echo "$sockets" | awk '{ print $5 }' | grep -v '^127\.0\.0\.1:'; then
    echo "FAIL: server $pid listens beyond loopback:" >&2
    echo "$sockets" >&2
    exit 1
  fi
  [ "$(echo "$sockets" | wc -l)" -eq 1 ] || { echo "FAIL: more than one socket: $sockets" >&2; exit 1; }
  echo "$sockets" | awk '{ n = split($5, a, ":"); print a[n] }'
}

FAUXQS_PORT=0 FAUXQS_LOGGER=false "$node" "$npm_dir/node_modules/fauxqs/dist/cli.js" \
  >"$work/fauxqs.log" 2>&1 &
s3_pid=$!
pids="$pids $s3_pid"
s3_port=$(listening_port "$s3_pid" "$work/fauxqs.log")
mkdir "$work/azurite"
"$node" "$npm_dir/node_modules/azurite/dist/src/blob/main.js" --blobHost 127.0.0.1 --blobPort 0 \
  --location "$work/azurite" --silent --skipApiVersionCheck --loose >"$work/azurite.log" 2>&1 &
blob_pid=$!
pids="$pids $blob_pid"
blob_port=$(listening_port "$blob_pid" "$work/azurite.log")
echo "fauxqs on 127.0.0.1:$s3_port, Azurite's blob service on 127.0.0.1:$blob_port"

# Files around the uploaders' thresholds and part sizes, of seeded random bytes.
mkdir "$work/files" "$work/s3"
mapfile -t files < <(python3 - "$work/files" <<'EOF'
import os, random, sys
MiB = 1 << 20
for name, size in [("0", 0), ("1", 1), ("5M", 5 * MiB), ("8M-1", 8 * MiB - 1), ("8M", 8 * MiB),
                   ("8M+1", 8 * MiB + 1), ("17M", 17 * MiB), ("64M", 64 * MiB), ("100M", 100 * MiB)]:
    path = os.path.join(sys.argv[1], "file-" + name)
    with open(path, "wb") as f:
        f.write(random.Random(size).randbytes(size))
    print(path)
EOF
)
[ "${#files[@]}" -eq 9 ] || { echo "FAIL: the files were not made" >&2; exit 1; }
status=0
python3 tests/object-stores/s3_matrix.py "$program" "$s3_port" "$work/s3" "${files[@]}" || status=1
echo
# The AWS CLI's checksums, recorded as it sends them, around the 8 MiB part boundary.
mkdir "$work/checksums"
python3 tests/object-stores/s3_checksums.py "$program" "$s3_port" "$work/checksums" \
  "${files[0]}" "${files[1]}" "${files[3]}" "${files[4]}" "${files[5]}" "${files[6]}" || status=1
echo
# A few sizes for Content-MD5: empty, one byte, a whole MiB count, odd, multi-MiB.
python3 tests/object-stores/azure_content_md5.py "$program" "$blob_port" \
  "${files[0]}" "${files[1]}" "${files[2]}" "${files[5]}" "${files[6]}" || status=1
exit $status
