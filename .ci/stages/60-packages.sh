#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages and the installed forms of md5b64, from one build of the package preset:
# `cmake --install` into a fresh prefix (headers, the example through find_package and
# pkg-config, the program, the man pages); both Debian packages byte-identical from two
# builds of the same sources, root-owned with fixed modes and times, holding what they should,
# lintian-clean, the -dev package usable through find_package; and the program package
# installed with dpkg, checked through what dpkg says it installed, and removed again.
set -euo pipefail
# file and dpkg-dev, which CPack needs, are the setup's own: the README's package route names
# no more packages than the quick start.
sh tools/setup-debian.sh man-db groff-base pkgconf openssl lintian git python3

work=$(mktemp -d)
installed_here=no
cleanup() {
  if [ "$installed_here" = yes ]; then dpkg -r md5b64 >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every time inside the packages is the last commit's.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^  VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project(VERSION ...) in CMakeLists.txt"
abc_md5=$(printf abc | openssl md5 -binary | base64 -w0)
programs="md5b64"
# The second program, once the tree has it.
[ -f docs/md5b64sum.1 ] && programs="$programs md5b64sum"

# Release build of the programs and the library, then the .deb files (build/package/packages/).
cmake --workflow --preset package

prefix="$work/prefix"
cmake --install build/package --prefix "$prefix"

echo "## the README's install table against the install manifest"
# The first column's paths; one ending in / stands for everything under it. The package
# preset's lib/<multiarch>/ is the table's lib/.
sh tools/readme-block.sh install-table | tail -n +3 | cut -d'|' -f2 | grep -o '`[^`]*`' |
  tr -d '`' >"$work/table"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
sed "s|^$prefix/||; s|^lib/$multiarch/|lib/|" build/package/install_manifest.txt |
  sort >"$work/manifest"
[ -s "$work/table" ] && [ -s "$work/manifest" ] || fail "no install table or no manifest"
covers() { # covers ENTRY FILE
  case $1 in
  */) [ "${2#"$1"}" != "$2" ] ;;
  *) [ "$1" = "$2" ] ;;
  esac
}
while read -r file; do
  found=no
  while read -r entry; do covers "$entry" "$file" && found=yes && break; done <"$work/table"
  [ $found = yes ] || fail "cmake --install wrote $file, which the README's table does not list"
done <"$work/manifest"
while read -r entry; do
  found=no
  while read -r file; do covers "$entry" "$file" && found=yes && break; done <"$work/manifest"
  [ $found = yes ] || fail "the README's table lists $entry, which cmake --install did not write"
done <"$work/table"
echo "$(wc -l <"$work/manifest") files installed, each in the README's table, every row used"

echo "## the README's find_package snippet against the install"
bash tests/consumer/check.sh find_package "$work/host-find_package" -DCMAKE_PREFIX_PATH="$prefix"

echo "## installed headers: every public header, the generated ones, nothing internal"
(cd coders && ls ./*.h) | sed 's|^\./|coders/|' >"$work/expected"
(cd platform && ls ./*.h) | sed 's|^\./|platform/|' >>"$work/expected"
# and the two that the build generates
printf 'md5b64/%s\n' Export.h Version.h >>"$work/expected"
(cd "$prefix/include/md5b64" && find . -type f | sed 's|^\./||') | sort >"$work/got"
sort -o "$work/expected" "$work/expected"
diff -u "$work/expected" "$work/got" || fail "installed headers differ from coders/*.h and platform/*.h"
if grep -rn 'internal/' "$prefix/include/md5b64"; then
  fail "an installed header includes an internal one"
fi
# Each header compiles on its own with nothing but the installed include directory.
while read -r h; do
  printf '#include "%s"\n' "$h" >"$work/one.cpp"
  g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I"$prefix/include/md5b64" \
    "$work/one.cpp" || fail "$h does not compile on its own from the install"
done <"$work/got"
echo "$(wc -l <"$work/got") headers, each self-contained"

example_check() {
  local exe=$1 text=$2 out expected
  out=$("$exe" "$text")
  expected="$(printf %s "$text" | base64 -w0)
$(printf %s "$text" | openssl md5 -binary | base64 -w0)"
  [ "$out" = "$expected" ] || fail "$exe '$text': got '$out', expected '$expected'"
}

echo "## examples/ through find_package(md5b64)"
cmake -S examples -B "$work/example" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror"
cmake --build "$work/example"
for text in abc "hello world" "$(printf 'caf\303\251')"; do
  example_check "$work/example/md5b64_example" "$text"
done
[ "$("$work/example/md5b64_example" abc | tail -n 1)" = "$abc_md5" ] ||
  fail "example: wrong digest of abc"
echo "example: ok"

echo "## examples/ through pkg-config"
# lib/ or, for a /usr build on Debian, lib/<multiarch triplet>/.
pc_dir=$(dirname "$(find "$prefix" -name md5b64.pc)")
pc_flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs md5b64)
echo "pkg-config --cflags --libs md5b64: $pc_flags"
# shellcheck disable=SC2086
g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror examples/md5b64_example.cpp $pc_flags \
  -o "$work/example-pc"
example_check "$work/example-pc" abc
echo "pkg-config build: ok"

echo "## the installed program"
[ "$("$prefix/bin/md5b64" abc)" = "$abc_md5" ] || fail "installed md5b64 abc"

echo "## man pages"
# A fixed locale that every Debian has, so that only the page itself can cause a warning.
export LC_ALL=C.UTF-8 MANWIDTH=80
man_warnings() {
  man --warnings -l "$1" 2>&1 >/dev/null
}
for page in docs/md5b64.1 "$prefix/share/man/man1/md5b64.1.gz"; do
  warnings=$(man_warnings "$page")
  [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  rendered=$(man -l "$page")
  grep -q "$abc_md5" <<<"$rendered" || fail "man -l $page renders no example"
done
echo "man -l: no warnings"

echo "## two builds of the packages, in different directories"
# The second build is of a copy of the same files elsewhere, so that no path of the first
# can hide in the packages.
mkdir "$work/again"
git ls-files --cached --others --exclude-standard -z |
  tar --null -T - -cf - | tar -xf - -C "$work/again"
(cd "$work/again" && cmake --workflow --preset package >"$work/again.log" 2>&1) ||
  { tail -n 30 "$work/again.log"; fail "the second package build failed"; }
debs=$(cd build/package/packages && ls ./*.deb | sed 's|^\./||')
[ "$(echo "$debs" | wc -l)" -eq 2 ] || fail "expected two packages, found: $debs"
for deb in $debs; do
  cmp "build/package/packages/$deb" "$work/again/build/package/packages/$deb" || {
    diff <(dpkg-deb -c "build/package/packages/$deb") \
      <(dpkg-deb -c "$work/again/build/package/packages/$deb") || true
    fail "$deb differs between two builds of the same sources"
  }
done
echo "identical: $debs"

program_deb="build/package/packages/md5b64_${version}-1_amd64.deb"
dev_deb="build/package/packages/md5b64-dev_${version}-1_amd64.deb"
[ -f "$program_deb" ] && [ -f "$dev_deb" ] || fail "packages named otherwise: $debs"

echo "## inside the packages: owners, modes and times"
for deb in "$program_deb" "$dev_deb"; do
  mkdir -p "$work/parts"
  (cd "$work/parts" && ar x "$OLDPWD/$deb")
  python3 - "$work/parts" "$SOURCE_DATE_EPOCH" "$deb" <<'PY'
import glob, sys, tarfile
parts, epoch, deb = sys.argv[1], int(sys.argv[2]), sys.argv[3]
bad = []
for name in sorted(glob.glob(parts + "/control.tar*") + glob.glob(parts + "/data.tar*")):
    with tarfile.open(name) as tar:
        for m in tar.getmembers():
            where = f"{name.rsplit('/', 1)[1]}:{m.name}"
            if m.mtime != epoch:
                bad.append(f"{where} time {m.mtime}, not {epoch}")
            if (m.uid, m.gid, m.uname, m.gname) != (0, 0, "root", "root"):
                bad.append(f"{where} owned by {m.uname}:{m.gname} ({m.uid}:{m.gid})")
            mode = m.mode & 0o7777
            executable = m.isdir() or "/bin/" in m.name or m.name.endswith(("postinst", "prerm"))
            if not m.issym() and mode != (0o755 if executable else 0o644):
                bad.append(f"{where} mode {mode:o}")
if bad:
    print("\n".join(bad))
    sys.exit(f"FAIL: {deb}: {len(bad)} entries with a wrong time, owner or mode")
PY
  rm -rf "$work/parts"
done
echo "root:root, 0644/0755, every time $SOURCE_DATE_EPOCH"

echo "## what each package holds"
program_files=$(dpkg-deb -c "$program_deb" | awk '{print $6}')
dev_files=$(dpkg-deb -c "$dev_deb" | awk '{print $6}')
for p in $programs; do
  for f in "./usr/bin/$p" "./usr/share/man/man1/$p.1.gz"; do
    grep -qx "$f" <<<"$program_files" || fail "md5b64 package lacks $f"
  done
done
for pkg in md5b64 md5b64-dev; do
  files=$program_files
  [ "$pkg" = md5b64-dev ] && files=$dev_files
  for f in copyright changelog.Debian.gz; do
    grep -qx "./usr/share/doc/$pkg/$f" <<<"$files" || fail "$pkg lacks usr/share/doc/$pkg/$f"
  done
done
libdir=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in "$libdir/libmd5b64_coders.a" ./usr/include/md5b64/coders/IdCoderMIME.h \
  ./usr/include/md5b64/md5b64/Version.h ./usr/include/md5b64/md5b64/Export.h \
  "$libdir/cmake/md5b64/md5b64Config.cmake" "$libdir/pkgconfig/md5b64.pc"; do
  grep -qx "$f" <<<"$dev_files" || fail "md5b64-dev lacks $f"
done
if grep -E '/bin/|/man/' <<<"$dev_files"; then fail "md5b64-dev holds programs"; fi
if grep -E '\.a$|/include/|/cmake/|pkgconfig' <<<"$program_files"; then
  fail "md5b64 holds library files"
fi
dpkg-deb -I "$program_deb"
dpkg-deb -I "$dev_deb"

echo "## lintian"
# Errors and warnings fail; the one override (the static programs) carries its reason.
lintian --fail-on error,warning "$program_deb" "$dev_deb"
echo "lintian: clean"

echo "## the -dev package through find_package and pkg-config"
dpkg-deb -x "$dev_deb" "$work/root"
cmake -S examples -B "$work/example-dev" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/root/usr" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror"
cmake --build "$work/example-dev"
[ "$("$work/example-dev/md5b64_example" abc | tail -n 1)" = "$abc_md5" ] ||
  fail "example from -dev"
pc_version=$(PKG_CONFIG_PATH="$work/root/$libdir/pkgconfig" pkg-config --modversion md5b64)
header_version=$(printf '#include "md5b64/Version.h"\nMD5B64_VERSION_STRING\n' |
  g++ -E -P -I"$work/root/usr/include/md5b64" -x c++ - | tail -n 1)
[ "$pc_version" = "$version" ] && [ "$header_version" = "\"$version\"" ] ||
  fail "versions: project $version, pkg-config $pc_version, Version.h $header_version"
echo "find_package: ok; version $version in CMake, pkg-config and md5b64/Version.h"

echo "## the program package installed with dpkg and removed"
if ! dpkg-query -W -f='${Status}' md5b64 2>/dev/null | grep -q "install ok installed"; then
  installed_here=yes
fi
dpkg -i "$program_deb"
# What the package put on the machine, not what the machine finds first: another install of
# a program or page of the same name must not stand in for it.
listed=$(dpkg -L md5b64)
for p in $programs; do
  for f in "/usr/bin/$p" "/usr/share/man/man1/$p.1.gz"; do
    grep -qx "$f" <<<"$listed" || fail "dpkg -L md5b64 lacks $f"
    [ -f "$f" ] || fail "dpkg -L md5b64 lists $f, which is not there"
  done
  warnings=$(man_warnings "/usr/share/man/man1/$p.1.gz")
  [ -z "$warnings" ] || fail "man -l /usr/share/man/man1/$p.1.gz warns: $warnings"
done
status=$(dpkg -s md5b64 | sed -n 's/^Status: //p')
installed_version=$(dpkg -s md5b64 | sed -n 's/^Version: //p')
[ "$status" = "install ok installed" ] && [ "$installed_version" = "${version}-1" ] ||
  fail "dpkg -s md5b64: status '$status', version '$installed_version'"
out=$(/usr/bin/md5b64 abc)
[ "$out" = "$abc_md5" ] || fail "/usr/bin/md5b64 abc printed '$out'"
[ "$(/usr/bin/md5b64 abc | wc -c)" -eq 24 ] || fail "/usr/bin/md5b64 abc is not 24 bytes"
echo "/usr/bin/md5b64 abc: $out"
if [ "$installed_here" = yes ]; then
  dpkg -r md5b64
  installed_here=no
  for p in $programs; do
    for f in "/usr/bin/$p" "/usr/share/man/man1/$p.1.gz"; do
      [ ! -e "$f" ] || fail "dpkg -r left $f"
    done
  done
  ! dpkg-query -W -f='${Status}' md5b64 2>/dev/null | grep -q "install ok installed" ||
    fail "dpkg -r md5b64: still installed"
fi
echo "Debian package: installed, ran and removed"
