#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the block of README.md that follows the line `<!-- MARKER -->`: the lines inside a
# fenced code block, or the lines of a table. CI builds and compares what the README shows
# through this, so that the README cannot drift from what is checked.
#   sh tools/readme-block.sh 'snippet: FetchContent' [README.md]
set -eu
[ $# -ge 1 ] || {
  echo "usage: $0 MARKER [FILE]" >&2
  exit 2
}
awk -v marker="<!-- $1 -->" '
  found == 0 { if ($0 == marker) found = 1; next }
  found == 1 {
    if ($0 ~ /^```/) { found = 2; next }
    if ($0 ~ /^\|/) { found = 3; print; next }
    exit 1
  }
  found == 2 { if ($0 ~ /^```/) { done = 1; exit } print; next }
  found == 3 { if ($0 !~ /^\|/) { done = 1; exit } print }
  END { if (found == 3) done = 1; exit done ? 0 : 1 }
' "${2:-README.md}" || {
  echo "$0: no fenced block or table after '<!-- $1 -->' in ${2:-README.md}" >&2
  exit 1
}
