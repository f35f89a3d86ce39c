#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as other builds take it: a host project takes it as a subproject through the
# README's FetchContent and add_subdirectory snippets (tests/consumer/check.sh: only the
# library built, without GoogleTest, the host's install and CPack left alone), and the
# shared build runs every test against libmd5b64_coders.so.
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

echo "## a host project takes the library as the README shows: FetchContent, add_subdirectory"
# The snippets come from README.md itself; the find_package one runs in 60-packages.sh
# against the installed library.
bash tests/consumer/check.sh FetchContent "$work/host-FetchContent"
bash tests/consumer/check.sh add_subdirectory "$work/host-add_subdirectory"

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
