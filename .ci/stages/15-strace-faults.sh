#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release program's output failures, injected from outside by strace: no hook in the
# program, a second way beside the faulty program of the tests. Every failed write or close
# of standard output must end in status 1 with the report of that error, never status 0.
set -euo pipefail
sh tools/setup-debian.sh strace
cmake --workflow --preset release
program=build/release/md5b64
expected=kAFQmDzST7DWlj99KOF/cg== # openssl md5 -binary | base64, of "abc"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME SYSCALL-SET INJECTION ERRNO-NUMBER: runs the program with standard output to a
# file and to a pipe under the injection and checks status and report. A number of "-"
# means that no report can get out, and only the status is checked.
check() {
  local name=$1 set=$2 inject=$3 number=$4 status report sink
  for sink in file pipe; do
    status=0
    if [ "$sink" = file ]; then
      strace -qq -o /dev/null -e trace="$set" -e inject="$inject" "$program" abc \
        >"$work/out" 2>"$work/err" || status=$?
    else
      { strace -qq -o /dev/null -e trace="$set" -e inject="$inject" "$program" abc \
        2>"$work/err" || echo $? >"$work/status"; } | cat >"$work/out"
      [ -f "$work/status" ] && status=$(cat "$work/status") && rm -f "$work/status"
    fi
    # The report goes to standard output when that still takes it (after the result, which
    # has no line end), else to standard error.
    report=$(cat "$work/out" "$work/err" | LC_ALL=C grep -ac \
      "Exception EInOutError in module md5b64 at [0-9A-F]\{8\}\.$" || true)
    if [ "$number" = - ]; then
      if [ "$status" -ne 1 ]; then
        echo "FAIL: $name ($sink): status $status" >&2
        failures=$((failures + 1))
      else
        echo "ok: $name ($sink): status 1"
      fi
    elif [ "$status" -ne 1 ] || [ "$report" -ne 1 ] ||
      ! LC_ALL=C grep -aq "^I/O error $number\.$(printf '\r')\$" "$work/out" "$work/err"; then
      echo "FAIL: $name ($sink): status $status, output and error:" >&2
      od -c "$work/out" | head -n 8 >&2
      od -c "$work/err" | head -n 8 >&2
      failures=$((failures + 1))
    else
      echo "ok: $name ($sink): status 1, I/O error $number reported"
    fi
  done
}

# The result goes out in one write, the report in another: failing the first alone lets the
# report through; failing all of them still must give status 1.
check "first write EIO" write write:error=EIO:when=1 5
check "first write ENOSPC" write write:error=ENOSPC:when=1 28
check "every write EIO" write write:error=EIO -

# The close of descriptor 1: its place among the program's close calls, counted in a
# traced run, is where the failure is injected.
strace -qq -o "$work/closes" -e trace=close "$program" abc >/dev/null
nth=$(grep -n '^close(1)' "$work/closes" | head -n 1 | cut -d: -f1 || true)
[ -n "$nth" ] || { echo "FAIL: the program never closes descriptor 1" >&2; exit 1; }
check "close of standard output EIO" close "close:error=EIO:when=$nth" 5

# With nothing injected the same runs succeed, so the checks above fail for the fault alone.
[ "$(strace -qq -o /dev/null -e trace=write,close "$program" abc)" = "$expected" ] ||
  { echo "FAIL: the program under strace without a fault" >&2; failures=$((failures + 1)); }

# md5b64sum: every failing read, write, close, open and thread creation, at each place the
# program makes that call, on files, standard input and a list to check. Each run ends in
# md5sum's output with status 0 (a failure the program can go on after: a thread it does
# without, a descriptor it waits for), or in a message and status 1; never a signal, and
# never status 0 with other output. strace counts each thread's calls apart, so the places
# run to the most calls any one thread made.
sum=build/release/md5b64sum
cd "$work"
printf abc >a
printf 'b\n' >b
head -c 20000000 /dev/zero | tr '\0' z >big # read ahead on a second thread past 16 MiB
md5sum a b big >list
sum_failures=0
sum_runs=0
# sum_check LABEL SYSCALL ERRNO OWN ARGS...: ARGS as md5sum runs them, OWN md5b64sum's own
# options before them ("" for none; --hex where its digests would be Base64); standard
# input is big.
sum_check() {
  local label=$1 call=$2 errno=$3 most n status expected_out
  local -a own
  read -r -a own <<<"$4"
  shift 4
  expected_out=$(md5sum "$@" <big)
  strace -f -qq -o "$work/calls" -e trace="$call" "$OLDPWD/$sum" "${own[@]}" "$@" <big \
    >/dev/null 2>&1 || true
  most=$(awk '{ n[$1]++ } END { m = 0; for (p in n) if (n[p] > m) m = n[p]; print m }' \
    "$work/calls")
  # Long streams read in many pieces: the first places and the last few are enough.
  for n in $(seq 1 $((most + 1))); do
    if [ "$n" -gt 12 ] && [ "$n" -lt $((most - 3)) ]; then continue; fi
    status=0
    strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:error=$errno:when=$n" \
      "$OLDPWD/$sum" "${own[@]}" "$@" <big >"$work/out" 2>"$work/err" || status=$?
    sum_runs=$((sum_runs + 1))
    if [ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "$expected_out" ] && [ ! -s "$work/err" ]; then
      continue
    fi
    if [ "$status" -eq 1 ] && grep -q '^md5b64sum: ' "$work/err"; then
      continue
    fi
    echo "FAIL: md5b64sum $label, $call $errno at call $n: status $status" >&2
    head -c 400 "$work/err" >&2
    sum_failures=$((sum_failures + 1))
  done
}
for call_errno in read:EIO write:EIO write:ENOSPC close:EIO openat:EIO openat:EMFILE \
  clone:EAGAIN clone3:ENOSYS clone3:EAGAIN; do
  call=${call_errno%%:*}
  errno=${call_errno#*:}
  sum_check files "$call" "$errno" "--hex -j2" a b big
  sum_check "one thread" "$call" "$errno" "--hex -j1" a b
  sum_check "standard input" "$call" "$errno" --hex -
  sum_check list "$call" "$errno" "" -c list
done
cd "$OLDPWD"
if [ "$sum_failures" -ne 0 ]; then
  failures=$((failures + sum_failures))
else
  echo "ok: md5b64sum: $sum_runs runs with a failing system call"
fi

# A failing fstat of standard output is reported by its own error.
status=0
strace -qq -o /dev/null -e trace=fstat,newfstatat -e inject=fstat,newfstatat:error=EIO \
  "$sum" "$work/a" >/dev/null 2>"$work/err" || status=$?
if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "md5b64sum: write error: Input/output error" ]; then
  echo "FAIL: md5b64sum with fstat failing: status $status, $(cat "$work/err")" >&2
  failures=$((failures + 1))
else
  echo "ok: md5b64sum with fstat failing: its error, status 1"
fi

[ "$failures" -eq 0 ] || { echo "$failures strace fault checks failed" >&2; exit 1; }
echo "strace fault checks: all passed"
