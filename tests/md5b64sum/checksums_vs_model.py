#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""md5b64sum -a against the model of each checksum in tests/support/checksum_models.py:
hashlib for SHA-1 and SHA-256, zlib.crc32 for CRC-32, and a bit-at-a-time CRC written from
the parameters for CRC-32C and CRC-64/NVME (checked against their check values).

The plain checksums in Base64 and hex, untagged and tagged; S3's composite checksums (the
checksum of the parts' checksums, "-N") under --etag=SIZE, of files and of standard input;
the full-object CRCs, the same for any part size; and -c with no part size given: the
model's composites of every part size an uploader may have used pass, and one of another
size, another count, another file or one changed byte fails; read from standard input, a
CRC's composite of any such part size passes, another's of the AWS CLI's 8 MiB parts. Lines whose digest has another
algorithm's length are improperly formatted.
  checksums_vs_model.py --program build/test/md5b64sum
"""

import argparse
import base64
import hashlib
import os
import random
import subprocess
import sys
import tempfile

MIB = 1 << 20


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checksum_models  # noqa: E402 (found through the path above; asserts its check values)

# The raw checksum by the name -a takes.
DIGESTS = {name.lower(): raw for name, raw in checksum_models.RAW.items()}
COMPOSITE = ("crc32", "crc32c", "sha1", "sha256")
FULL_OBJECT = ("crc32", "crc32c", "crc64nvme")


def composite(algorithm, data, part):
    """S3's composite checksum of data in parts of `part` bytes, and the count of parts."""
    digest = DIGESTS[algorithm]
    parts = [data[at:at + part] for at in range(0, len(data), part)] or [b""]
    return digest(b"".join(digest(p) for p in parts)), len(parts)


def text(raw, hexed=False, parts=0):
    shown = raw.hex() if hexed else base64.b64encode(raw).decode()
    return shown + ("-%d" % parts if parts else "")


def run(program, args, stdin=None):
    return subprocess.run([program] + args, stdin=stdin, capture_output=True, timeout=300)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the md5b64sum to test")
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append("%s:\n  got  %r\n  want %r" % (what, got, want))

    rng = random.Random(23)
    with tempfile.TemporaryDirectory(prefix="checksums-vs-model-") as workdir:
        os.chdir(workdir)
        sizes = [0, 1, 3, 64, 1000, 4096, 4097, 8192, 12289, 70000, 300001]
        content = {}
        for size in sizes:
            name = "f%d" % size
            content[name] = rng.randbytes(size)
            with open(name, "wb") as out:
                out.write(content[name])
        names = list(content)

        for algorithm, digest in DIGESTS.items():
            tag = algorithm.upper()
            # Plain, in each form; several files on two threads.
            for args, line in (
                ([], lambda n: "%s  %s\n" % (text(digest(content[n])), n)),
                (["--hex"], lambda n: "%s  %s\n" % (text(digest(content[n]), True), n)),
                (["--tag"], lambda n: "%s (%s) = %s\n" % (tag, n, text(digest(content[n])))),
                (["--tag", "--hex"], lambda n: "%s (%s) = %s\n" % (tag, n, text(digest(content[n]), True))),
                (["-j2", "-b"], lambda n: "%s *%s\n" % (text(digest(content[n])), n)),
            ):
                got = run(options.program, ["-a", algorithm] + args + names)
                expect("-a %s %s" % (algorithm, args), (got.returncode, got.stdout.decode()),
                       (0, "".join(line(n) for n in names)))
            # Parts of 4 KiB above 4 KiB: a composite, or the whole file's CRC.
            for args, hexed in (([], False), (["--hex"], True)):
                want = ""
                for n in names:
                    data = content[n]
                    if algorithm in COMPOSITE and len(data) > 4096:
                        raw, parts = composite(algorithm, data, 4096)
                    else:
                        raw, parts = digest(data), 0
                    want += "%s  %s\n" % (text(raw, hexed, parts), n)
                got = run(options.program, ["-a", algorithm, "--etag=4K"] + args + names)
                expect("-a %s --etag=4K %s" % (algorithm, args), (got.returncode, got.stdout.decode()), (0, want))
            if algorithm in FULL_OBJECT:
                got = run(options.program, ["-a", algorithm, "--etag=4K", "--checksum-type=FULL_OBJECT", "f12289"])
                expect("-a %s FULL_OBJECT" % algorithm, got.stdout.decode(),
                       "%s  f12289\n" % text(digest(content["f12289"])))
            if algorithm in COMPOSITE:
                raw, parts = composite(algorithm, content["f12289"], 4096)
                with open("f12289", "rb") as stdin:
                    got = run(options.program, ["-a", algorithm, "--etag=4K", "--tag"], stdin)
                expect("-a %s --etag=4K --tag < f12289" % algorithm, got.stdout.decode(),
                       "%s (-) = %s\n" % (tag, text(raw, False, parts)))
                # --checksum-type=COMPOSITE alone is the AWS CLI's rule: parts of 8 MiB from 8 MiB.
                got = run(options.program, ["-a", algorithm, "--checksum-type=composite", "f300001"])
                expect("-a %s --checksum-type=composite" % algorithm, got.stdout.decode(),
                       "%s  f300001\n" % text(digest(content["f300001"])))
            else:
                got = run(options.program, ["-a", algorithm, "--checksum-type=COMPOSITE", "f1"])
                expect("-a %s COMPOSITE refused" % algorithm, (got.returncode, got.stdout), (1, b""))

        # -c with no part size: 11 MiB and a little is 2 parts of 6 to 11 MiB, or 3 of 5 MiB.
        big = rng.randbytes(11 * MIB + 12345)
        other = bytearray(big)
        other[len(other) // 2] ^= 1
        with open("big", "wb") as out:
            out.write(big)
        for algorithm, digest in DIGESTS.items():
            tag = algorithm.upper()
            good = ["%s  big" % text(digest(big)), "%s (big) = %s" % (tag, text(digest(big), True))]
            bad = []
            malformed = ["%s  big" % text(digest(big) + b"\0")]
            if algorithm in COMPOSITE:
                one = composite(algorithm, big, len(big))
                good.append("%s (big) = %s" % (tag, text(one[0], False, one[1])))
                for part in (8 * MIB, 7 * MIB, 5 * MIB):
                    raw, parts = composite(algorithm, big, part)
                    good += ["%s  big" % text(raw, False, parts), "%s  big" % text(raw, True, parts)]
                raw, parts = composite(algorithm, big, 8 * MIB)
                flipped = bytes([raw[0] ^ 0x80]) + raw[1:]
                bad += ["%s  big" % text(raw, False, parts + 1), "%s  big" % text(flipped, False, parts)]
                bad.append("%s  big" % text(*composite(algorithm, big, 8 * MIB + 1)[:1], False, 2))
                bad.append("%s  big" % text(composite(algorithm, bytes(other), 8 * MIB)[0], False, 2))
            else:
                malformed.append("%s  big" % text(digest(big), False, 2))
            bad.append("%s  big" % text(digest(bytes(other))))
            lines = good + bad + malformed
            with open("list", "w") as out:
                out.write("".join(line + "\n" for line in lines))
            got = run(options.program, ["-a", algorithm, "-c", "list"])
            want_out = "big: OK\n" * len(good) + "big: FAILED\n" * len(bad)
            expect("-a %s -c" % algorithm, (got.returncode, got.stdout.decode()), (1, want_out))
            warning = "md5b64sum: WARNING: %d line%s improperly formatted\n" % (
                len(malformed), " is" if len(malformed) == 1 else "s are")
            if warning not in got.stderr.decode():
                failures.append("-a %s -c: no %r in %r" % (algorithm, warning, got.stderr))
            # Only the good lines, read by their tags with no -a, or with it.
            tagged = ["%s (big) = %s" % (tag, line.split("  ")[0]) if "  " in line else line for line in good]
            with open("tagged", "w") as out:
                out.write("".join(line + "\n" for line in tagged))
            for args in (["-c", "tagged"], ["-a", algorithm, "-c", "-j2", "tagged"]):
                got = run(options.program, args)
                expect("%s of %s" % (args, algorithm), (got.returncode, got.stdout.decode()),
                       (0, "big: OK\n" * len(good)))
            # Standard input named in a list: a CRC's composite is searched over every part size,
            # as a file's is; another composite is taken in the AWS CLI's 8 MiB parts. Standard
            # input is read once, so each value is checked in a run of its own.
            streamed = ((8 * MIB, True), (5 * MIB, algorithm.startswith("crc")))
            for part, passes in streamed if algorithm in COMPOSITE else ():
                raw, parts = composite(algorithm, big, part)
                with open("streamed", "w") as out:
                    out.write("%s  -\n" % text(raw, False, parts))
                with open("big", "rb") as stdin:
                    got = run(options.program, ["-a", algorithm, "-c", "streamed"], stdin)
                expect("-a %s -c of standard input in parts of %d" % (algorithm, part),
                       (got.returncode, got.stdout.decode()),
                       (0, "-: OK\n") if passes else (1, "-: FAILED\n"))
        # A large file's CRC, on one thread and in pieces on several (combined), full-object
        # under --etag too.
        large = rng.randbytes(40 * MIB + 777)
        with open("large", "wb") as out:
            out.write(large)
        for algorithm in ("crc32", "crc64nvme"):
            want = "%s  large\n" % text(DIGESTS[algorithm](large))
            for args in (["-j1"], ["-j4"], ["-j3"], ["-j2", "--etag", "--checksum-type=FULL_OBJECT"]):
                got = run(options.program, ["-a", algorithm] + args + ["large"])
                expect("-a %s %s large" % (algorithm, args), (got.returncode, got.stdout.decode()), (0, want))
        os.remove("large")
        # A list of every algorithm's tagged lines, read without -a; untagged lines take -a.
        lines = ["%s (f70000) = %s" % (a.upper(), text(d(content["f70000"]))) for a, d in DIGESTS.items()]
        lines.append("MD5 (f70000) = %s" % text(hashlib.md5(content["f70000"]).digest()))
        lines.append("%s  f70000" % text(DIGESTS["crc32c"](content["f70000"])))
        lines.append("SHA256 (f70000) = %s" % text(DIGESTS["sha1"](content["f70000"])))
        with open("mixed", "w") as out:
            out.write("".join(line + "\n" for line in lines))
        got = run(options.program, ["-a", "CRC32C", "-c", "--strict", "--warn", "mixed"])
        expect("-c of every algorithm", (got.returncode, got.stdout.decode(), got.stderr.decode()),
               (1, "f70000: OK\n" * (len(lines) - 1),
                "md5b64sum: mixed: 8: improperly formatted CRC32C checksum line\n"
                "md5b64sum: WARNING: 1 line is improperly formatted\n"))
        os.chdir("/")

    for failure in failures:
        print(failure, file=sys.stderr)
    print("%d algorithms: %d mismatches" % (len(DIGESTS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
