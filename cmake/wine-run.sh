#!/bin/sh
# SPDX-License-Identifier: MIT
# wine-run.sh PROGRAM.exe [ARGS...]: runs a Windows program under wine for CTest.
# The caller sets WINEPREFIX and WINEDEBUG (and WINE_CMD / WINESERVER_CMD).
#
# A plain "wine PROGRAM" that finds no wineserver running starts the server and its helper
# processes, which inherit our stdout and stderr and live on for seconds after PROGRAM ends;
# CTest reads those pipes to their end and so waits for them (about 2.7 s a test). So we
# first make sure a lingering server is up and its helpers started with their output
# detached, then run the program. This also hides wine's first-start messages.
#
# Now and then, with many tests starting at once on a new machine, wine fails to start the
# program at all: a non-zero status and not a byte of output, where every test program
# prints at least its banner. Such a run is tried once more, and says so on standard error,
# so that a start-up failure of wine does not pass for a failing test.
wine=${WINE_CMD:-wine}
wineserver=${WINESERVER_CMD:-wineserver}
"$wineserver" -p"${WINE_PERSIST_SECONDS:-15}" </dev/null >/dev/null 2>&1 || true
"$wine" hostname.exe </dev/null >/dev/null 2>&1 || true

out=$(mktemp) && err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
for try in 1 2; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$try" -eq 2 ]; then
    break
  fi
  echo "wine-run: $1 ended with status $status and no output: wine did not start it; trying once more" >&2
  "$wineserver" -p"${WINE_PERSIST_SECONDS:-15}" </dev/null >/dev/null 2>&1 || true
done
cat "$out"
cat "$err" >&2
exit "$status"
