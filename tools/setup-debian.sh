#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what building, testing and packaging md5b64 needs beyond the compiler and CMake, on
# Debian, and any packages named after it. Does nothing when everything is already there. The
# program tests take their expected digests from Python's hashlib and base64, so python3 is
# part of the base set; CPack's Debian generator reads the programs with file and
# dpkg-shlibdeps (dpkg-dev), so the package route needs nothing more.
# Every script of the project that installs packages does it through this one, which waits
# for another apt or dpkg (a new machine's unattended upgrades, say) instead of failing.
set -eu

packages="g++ cmake ninja-build libgtest-dev python3 file dpkg-dev $*"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "Missing:$missing" >&2
  echo "Installing them needs root: run this script as root, or install sudo, or ask" >&2
  echo "an administrator to run: apt-get install$missing" >&2
  exit 1
fi

# Seconds to wait for the locks of another apt or dpkg.
wait=600
apt_get() {
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$wait "$@"
}

echo "Installing:$missing" >&2
# The option waits for dpkg's locks; `apt-get update` takes the package lists' lock, which it
# does not wait for, so update is tried again while another apt holds that.
waited=0
until out=$(apt_get -qq update 2>&1); do
  case $out in
  *"Could not get lock"*) ;;
  *)
    echo "$out" >&2
    exit 1
    ;;
  esac
  if [ "$waited" -ge "$wait" ]; then
    echo "$out" >&2
    exit 1
  fi
  [ "$waited" -gt 0 ] || echo "Waiting for another apt to release its lock..." >&2
  sleep 5
  waited=$((waited + 5))
done
[ -z "$out" ] || echo "$out" >&2
# shellcheck disable=SC2086
apt_get install -y -qq $missing >&2
