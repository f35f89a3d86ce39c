#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as other builds take it: a host project takes it as a subproject through
# FetchContent and add_subdirectory (without GoogleTest, leaving the host's install and CPack
# alone), and the shared build runs every test against libmd5b64_coders.so.
set -euo pipefail
sh tools/setup-debian.sh git binutils openssl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project(VERSION ...) in CMakeLists.txt"
abc_md5=$(printf abc | openssl md5 -binary | base64 -w0)

echo "## a host project takes the library as a subproject"
# Nothing of GoogleTest or Google Benchmark may be asked for, and nothing of md5b64 installed.
host_check() {
  local how=$1 dir="$work/host-$1"
  shift
  cmake -S tests/consumer -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DHOST_TAKES_MD5B64="$how" "$@" --no-warn-unused-cli \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  cmake --build "$dir"
  local out expected
  out=$("$dir/host" abc)
  expected="$version
$abc_md5"
  [ "$out" = "$expected" ] || fail "$how host printed '$out', expected '$expected'"
  cmake --install "$dir" --prefix "$dir/prefix"
  local installed
  installed=$(cd "$dir/prefix" && find . -type f | sort)
  [ "$installed" = "./bin/host" ] || fail "$how host's install holds: $installed"
  grep -q 'set(CPACK_PACKAGE_NAME "md5b64_host")' "$dir/CPackConfig.cmake" ||
    fail "$how: the host's CPack configuration was replaced"
  if grep -q 'CPACK_COMPONENTS_ALL\|md5b64-dev' "$dir/CPackConfig.cmake"; then
    fail "$how: md5b64's packaging reached the host's CPack configuration"
  fi
  # The host's build made the library and nothing else of md5b64's.
  local made
  made=$(find "$dir" -type f \( -name md5b64 -o -name 'md5b64_*tests' -o -name md5b64_bench \
    -o -name md5b64sum -o -name 'md5b64*.1.gz' \) -print)
  [ -z "$made" ] || fail "$how: the host's build made md5b64's $made"
  echo "$how: ok (host prints the digest, installs only itself, keeps its CPack)"
}
# FetchContent clones the checkout's last commit.
host_check FetchContent -DMD5B64_GIT="file://$PWD" -DMD5B64_GIT_TAG="$(git rev-parse HEAD)"
host_check add_subdirectory -DMD5B64_SOURCE="$PWD"

echo "## the shared build: the library as libmd5b64_coders.so, and every test against it"
cmake --workflow --preset shared
lib=$(ls build/shared/libmd5b64_coders.so.*.*.*)
soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libmd5b64_coders.so.${version%%.*}" ] || fail "SONAME '$soname'"
symbols=$(nm -DC --defined-only "$lib")
grep -q 'md5b64::TIdCoderMD5::' <<<"$symbols" || fail "$soname exports no TIdCoderMD5"
# An internal function without the export mark stays inside the library (where the library
# has it: the Base64 vector kernel is built on x86 only).
if grep 'EncodeGroupsAvx2' <<<"$symbols"; then fail "$soname exports internal functions"; fi
echo "shared: $soname, $(wc -l <<<"$symbols") exported symbols, tests passed"
