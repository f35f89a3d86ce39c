#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The README's md5b64sum examples, run as they stand.

Each block marked `<!-- example: NAME -->` in README.md is a console session: lines
beginning with "$ " are commands, run in order with bash in one empty directory, and the
lines up to the next command are what the command must print. The values shown were worked
out with Python's hashlib, zlib and a bit-at-a-time CRC (checksums_vs_model.py), not with
md5b64sum.
  readme_examples.py --program build/test/md5b64sum --source .
"""

import argparse
import os
import subprocess
import sys
import tempfile

EXAMPLES = ["s3-checksums", "gcs-hash", "multipart-checksums"]


def block(source, name):
    return subprocess.run(["sh", os.path.join(source, "tools", "readme-block.sh"), "example: " + name,
                           os.path.join(source, "README.md")],
                          check=True, capture_output=True, text=True).stdout


def session(text):
    """The (command, expected output) pairs of a console session."""
    steps = []
    for line in text.splitlines(keepends=True):
        if line.startswith("$ "):
            steps.append([line[2:].rstrip("\n"), ""])
        elif steps:
            steps[-1][1] += line
        else:
            raise ValueError("output before any command: %r" % line)
    return steps


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the md5b64sum to run")
    parser.add_argument("--source", required=True, help="the source tree holding README.md")
    options = parser.parse_args()
    failures = []
    commands = 0
    with tempfile.TemporaryDirectory(prefix="readme-examples-") as bin_dir:
        os.symlink(os.path.abspath(options.program), os.path.join(bin_dir, "md5b64sum"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C")
        for name in EXAMPLES:
            steps = session(block(options.source, name))
            if not steps:
                failures.append("%s: no commands" % name)
            with tempfile.TemporaryDirectory(prefix="readme-example-") as workdir:
                for command, want in steps:
                    commands += 1
                    got = subprocess.run(["bash", "-c", "set -o pipefail; " + command], cwd=workdir, env=env,
                                         capture_output=True, text=True, timeout=300)
                    if (got.returncode, got.stdout) != (0, want):
                        failures.append("%s: $ %s\n  status %d, printed %r\n  the README shows %r\n  stderr %r"
                                        % (name, command, got.returncode, got.stdout, want, got.stderr))
    for failure in failures:
        print(failure, file=sys.stderr)
    print("%d examples, %d commands: %d differ" % (len(EXAMPLES), commands, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
