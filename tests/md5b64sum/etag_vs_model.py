#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""md5b64sum's ETags against a model of each uploader's rule, written here with hashlib.

For files around every threshold and adjustment, under each rule the command line can
name, the printed ETag must be the model's; and `md5b64sum -c` with no part size given
must pass the model's ETags written as md5b64sum, head-object and --tag write them, and
fail one whose count is wrong. Files of 200 MiB are sparse, with random bytes here and
there. The 10,000-part growth of the part size is beyond files a test can read; the unit
tables in ETagRulesTest hold it.
  etag_vs_model.py --program build/test/md5b64sum
"""

import argparse
import base64
import hashlib
import os
import subprocess
import sys
import tempfile

MIB = 1 << 20
MOST_PARTS = 10000


def ceil_div(a, b):
    return -(-a // b)


# Each rule: the part size for a file of `size` bytes, or None for one upload.
def aws(size, part=8 * MIB, threshold=8 * MIB):
    # s3transfer: the chunk size kept within 5 MiB and 5 GiB, then doubled while more than
    # 10,000 parts would be needed; parts from the threshold on.
    part = min(max(part, 5 * MIB), 5 << 30)
    while ceil_div(size, part) > MOST_PARTS:
        part *= 2
    return part if size >= threshold else None


def s3cmd(size, part=15 * MIB, threshold=None):
    # "Files bigger than SIZE are automatically uploaded as multithreaded-multipart".
    return part if size > (part if threshold is None else threshold) else None


def rclone(size, part=5 * MIB, threshold=200 * MIB):
    if size > part * MOST_PARTS:
        part = ceil_div(ceil_div(size, MOST_PARTS), MIB) * MIB
    return part if size >= threshold else None


def plain(size, part):
    return part if size > part else None


# Each command line, its model, and whether the 200 MiB files are read under it too (under
# the rules whose thresholds or parts they are about only: each is slow to read).
RULES = [
    (["--etag"], aws, True),
    (["--etag=aws"], aws, False),
    (["--etag", "--part-size=5M"], lambda s: aws(s, part=5 * MIB), False),
    (["--etag", "--part-size=16MiB"], lambda s: aws(s, part=16 * MIB), False),
    (["--part-size=1MB"], lambda s: aws(s, part=1 * MIB), False),
    (["--etag", "--threshold=5m"], lambda s: aws(s, threshold=5 * MIB), False),
    (["--etag=s3cmd"], s3cmd, False),
    (["--etag=s3cmd", "--part-size=5M"], lambda s: s3cmd(s, part=5 * MIB), False),
    (["--etag=s3cmd", "--part-size=5M", "--threshold=8M"],
     lambda s: s3cmd(s, part=5 * MIB, threshold=8 * MIB), False),
    (["--etag=rclone"], rclone, True),
    (["--etag=rclone", "--threshold=8MB"], lambda s: rclone(s, threshold=8 * MIB), False),
    (["--etag=8M"], lambda s: plain(s, 8 * MIB), False),
    (["--etag=5242880"], lambda s: plain(s, 5 * MIB), False),
]

SIZES = [0, 1, 5 * MIB - 1, 5 * MIB, 5 * MIB + 1, 8 * MIB - 1, 8 * MIB, 8 * MIB + 1,
         15 * MIB - 1, 15 * MIB, 15 * MIB + 1, 16 * MIB, 17 * MIB,
         200 * MIB - 1, 200 * MIB, 200 * MIB + 1]
SPARSE_FROM = 100 * MIB

_cache = {}


def etag(path, part):
    """The ETag a store gives an upload in parts of `part` bytes, or the MD5 for None."""
    key = (path, part)
    if key not in _cache:
        with open(path, "rb") as f:
            if part is None:
                _cache[key] = hashlib.md5(f.read()).hexdigest()
            else:
                digests = []
                while True:
                    chunk = f.read(part)
                    if not chunk and digests:
                        break
                    digests.append(hashlib.md5(chunk).digest())
                    if len(chunk) < part:
                        break
                joined = hashlib.md5(b"".join(digests)).hexdigest()
                _cache[key] = f"{joined}-{len(digests)}"
    return _cache[key]


def make_files(folder):
    names = []
    for size in SIZES:
        name = os.path.join(folder, f"f{size}")
        with open(name, "wb") as f:
            if size < SPARSE_FROM:
                f.write(os.urandom(size))
            else:
                f.truncate(size)
                for at in (0, 5 * MIB - 100, size // 2, size - 4096):
                    f.seek(at)
                    f.write(os.urandom(min(4096, size - at)))
        names.append(name)
    return names


def run(program, args, stdin=None):
    return subprocess.run([program] + args, capture_output=True, stdin=stdin)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append(f"{what}:\n  got    {got!r}\n  wanted {wanted!r}")

    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        all_names = [os.path.basename(n) for n in make_files(folder)]
        for args, rule, big in RULES:
            names = [n for n in all_names if big or os.path.getsize(n) < SPARSE_FROM]
            expected = {n: etag(n, rule(os.path.getsize(n))) for n in names}
            printed = run(options.program, args + names)
            wanted = "".join(f"{expected[n]}  {n}\n" for n in names)
            expect(f"{args} printed", printed.stdout.decode(), wanted)
            expect(f"{args} status", printed.returncode, 0)
            tagged = run(options.program, args + ["--tag"] + names)
            expect(f"{args} --tag", tagged.stdout.decode(),
                   "".join(f"ETag ({n}) = {expected[n]}\n" for n in names))
            # Checked with no part size: as written, quoted, upper-case, tagged.
            lines = []
            for n in names:
                lines += [f"{expected[n]}  {n}", f'"{expected[n]}"  {n}',
                          f"{expected[n].upper()}  {n}", f"ETag ({n}) = {expected[n]}"]
            with open("list", "w") as f:
                f.write("".join(line + "\n" for line in lines))
            for check in (["-c", "list"], args + ["-c", "list"]):
                checked = run(options.program, check)
                expect(f"{check} of {args}", checked.stdout.decode(),
                       "".join(f"{n}: OK\n" for n in names for _ in range(4)))
                expect(f"{check} of {args} status", checked.returncode, 0)
            # A count one more, and the digest of another part size, fail.
            wrong = []
            for n in names:
                digest, _, count = expected[n].partition("-")
                if count:
                    wrong.append(f"{digest}-{int(count) + 1}  {n}")
            if wrong:
                with open("wrong", "w") as f:
                    f.write("".join(line + "\n" for line in wrong))
                checked = run(options.program, ["-c", "wrong"])
                expect(f"-c of wrong counts for {args}", checked.stdout.decode(),
                       "".join(line.split("  ")[1] + ": FAILED\n" for line in wrong))
                expect(f"-c of wrong counts for {args} status", checked.returncode, 1)
        # Standard input, a stream, under the AWS CLI's rule and rclone's.
        for n in ("f8388608", "f17825792", "f1"):
            for args, rule, _ in (RULES[0], RULES[9]):
                with open(n, "rb") as f:
                    piped = run(options.program, args, stdin=f)
                expect(f"{args} < {n}", piped.stdout.decode(),
                       f"{etag(n, rule(os.path.getsize(n)))}  -\n")
        # -w names the part size that matched: 17 MiB in 6 MiB parts is 3 parts, as in 7 and
        # 8 MiB ones.
        with open("six", "w") as f:
            f.write(f'"{etag("f17825792", 6 * MIB)}"  f17825792\n')
        checked = run(options.program, ["-c", "-w", "six"])
        expect("-c -w six", (checked.stdout.decode(), checked.stderr.decode()),
               ("f17825792: OK\n", f"{os.path.basename(options.program)}: f17825792: ETag of "
                f"parts of {6 * MIB} bytes\n"))
        # Parts a store refuses: printed all the same, with a warning.
        small = run(options.program, ["--etag=1K", "f5242881"])
        expect("--etag=1K", small.stdout.decode(), f"{etag('f5242881', 1024)}  f5242881\n")
        expect("--etag=1K status", small.returncode, 0)
        if b"WARNING" not in small.stderr or b"5121 parts" not in small.stderr:
            failures.append(f"--etag=1K gave no warning: {small.stderr!r}")
        # Base64 as rclone md5sum --base64 writes it (URL-safe, padded), and unpadded.
        with open("b64", "w") as f:
            for n in all_names[:8]:
                digest = base64.urlsafe_b64encode(hashlib.md5(open(n, "rb").read()).digest())
                f.write(f"{digest.decode()}  {n}\n{digest.decode().rstrip('=')}  {n}\n")
        checked = run(options.program, ["-c", "b64"])
        expect("-c of URL-safe Base64", checked.stdout.decode(),
               "".join(f"{n}: OK\n" for n in all_names[:8] for _ in range(2)))
        os.chdir("/")

    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(RULES)} rules, {len(SIZES)} sizes: {len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
