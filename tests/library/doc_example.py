#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a program shown in a document: the document's C++ block is the program's source,
and the block after it headed "Its output:" is what the built program prints.

usage: doc_example.py DOCUMENT SOURCE PROGRAM
"""
import re
import subprocess
import sys


def main():
    document, source, program = sys.argv[1:4]
    with open(document, encoding="utf-8") as f:
        text = f.read()
    with open(source, encoding="utf-8") as f:
        code = f.read()
    blocks = list(re.finditer(r"```(\w*)\n(.*?)```", text, re.S))
    for i, block in enumerate(blocks):
        if block.group(1) == "cpp" and block.group(2) == code:
            break
    else:
        sys.exit(f"{document} shows no C++ block equal to {source}")
    if i + 1 >= len(blocks):
        sys.exit(f"{document}: no output block after the program")
    between = text[block.end():blocks[i + 1].start()]
    if "Its output" not in between:
        sys.exit(f"{document}: the block after the program is not headed 'Its output:'")
    expected = blocks[i + 1].group(2)
    got = subprocess.run([program], capture_output=True, text=True, check=False)
    if got.returncode != 0:
        sys.exit(f"{program} ended with status {got.returncode}: {got.stderr}")
    if got.stdout != expected:
        sys.exit(f"{program} printed:\n{got.stdout}\nthe document says:\n{expected}")
    print(f"{program}: the source and output shown in {document}")


if __name__ == "__main__":
    main()
