#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the host project beside this script with one of the README's ways into md5b64, the
# snippet taken from README.md as it stands, and checks the result:
#   bash tests/consumer/check.sh find_package DIR -DCMAKE_PREFIX_PATH=<prefix>
#   bash tests/consumer/check.sh FetchContent DIR       (a scratch clone of the last commit)
#   bash tests/consumer/check.sh add_subdirectory DIR   (a copy of the files in third_party/)
# The host prints md5b64's version and a digest, installs only its own program and keeps its
# own CPack configuration; taken as a subproject, md5b64 builds its two libraries and nothing
# else, and needs neither GoogleTest nor Google Benchmark. Run from the repository's top.
set -euo pipefail
[ $# -ge 2 ] || {
  echo "usage: $0 find_package|FetchContent|add_subdirectory DIR [CMAKE-ARG...]" >&2
  exit 2
}
way=$1 dir=$2
shift 2

fail() {
  echo "FAIL: $way: $*" >&2
  exit 1
}

version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project(VERSION ...) in CMakeLists.txt"
abc_md5=$(printf abc | openssl md5 -binary | base64 -w0)

rm -rf "$dir"
mkdir -p "$dir"
cp -r tests/consumer "$dir/src"
snippet="$dir/src/way-in.cmake"
sh tools/readme-block.sh "snippet: $way" >"$snippet"
echo "## $way, as README.md shows it:"
cat "$snippet"

case $way in
find_package) built_of_md5b64="" ;;
FetchContent)
  # The README names the release's tag: each release commit is tagged v<version>. The
  # scratch clone is tagged so at its last commit, as the release would be, and the README's
  # placeholder for the address becomes the clone's.
  tag=$(sed -n 's/.*GIT_TAG \([^ )]*\).*/\1/p' "$snippet")
  [ "$tag" = "v$version" ] || fail "the README's GIT_TAG is '$tag', the version v$version"
  grep -q '<this repository>' "$snippet" || fail "no '<this repository>' in the README's snippet"
  git clone -q --no-local . "$dir/repo"
  git -C "$dir/repo" tag -f "v$version" HEAD >/dev/null
  sed -i "s|<this repository>|file://$dir/repo|" "$snippet"
  built_of_md5b64="libmd5b64_coders.a libmd5b64_platform.a"
  ;;
add_subdirectory)
  # The README's path: a copy of the sources (as they are, committed or not) in the host's
  # third_party/.
  mkdir -p "$dir/src/third_party/md5b64"
  git ls-files --cached --others --exclude-standard -z |
    tar --null -T - -cf - | tar -xf - -C "$dir/src/third_party/md5b64"
  built_of_md5b64="libmd5b64_coders.a libmd5b64_platform.a"
  ;;
*) fail "not a way in: find_package, FetchContent or add_subdirectory" ;;
esac

build="$dir/build"
cmake -S "$dir/src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMD5B64_WAY_IN="$snippet" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON --no-warn-unused-cli "$@"
cmake --build "$build"

out=$("$build/my_program" abc)
[ "$out" = "$version
$abc_md5" ] || fail "my_program abc printed '$out', expected '$version' and '$abc_md5'"

cmake --install "$build" --prefix "$dir/prefix"
installed=$(cd "$dir/prefix" && find . -type f | sort)
[ "$installed" = "./bin/my_program" ] || fail "the host's install holds: $installed"
grep -q 'set(CPACK_PACKAGE_NAME "md5b64_host")' "$build/CPackConfig.cmake" ||
  fail "the host's CPack configuration was replaced"
if grep -q 'CPACK_COMPONENTS_ALL\|md5b64-dev' "$build/CPackConfig.cmake"; then
  fail "md5b64's packaging reached the host's CPack configuration"
fi

# Every program and library the build made (ELF files and archives), outside CMake's own
# probes and the fetched sources.
made=$(find "$build" -type f ! -path '*/CMakeFiles/*' ! -path '*/_deps/*-src/*' \
  ! -path '*/_deps/*-subbuild/*' -print | while read -r f; do
  case $(head -c 4 "$f" | od -An -c | tr -d ' ') in
  177ELF | '!<ar') basename "$f" ;;
  esac
done | sort | tr '\n' ' ')
expected=$(printf '%s\n' my_program $built_of_md5b64 | sort | tr '\n' ' ')
[ "$made" = "$expected" ] || fail "the build made '$made', expected '$expected'"
echo "$way: ok (prints the digest, builds ${expected% }, installs only itself, keeps its CPack)"
