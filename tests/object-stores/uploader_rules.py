# SPDX-License-Identifier: MIT
"""How each uploader splits a file, and the ETag an S3 store gives the result.

Written from the uploaders' documented defaults, with hashlib only, so that a
disagreement between the server, this model and md5b64sum shows who is wrong.
"""
import hashlib

MiB = 1 << 20
GiB = 1 << 30
MAX_PARTS = 10_000
MIN_PART = 5 * MiB
MAX_PART = 5 * GiB


def aws_cli_part_size(size, chunk=8 * MiB, threshold=8 * MiB):
    """The AWS CLI: one PUT below the threshold, else parts; the part size is
    raised to 5 MiB, lowered to 5 GiB, and doubled until 10,000 parts hold the file."""
    if size < threshold:
        return None
    chunk = min(max(chunk, MIN_PART), MAX_PART)
    while -(-size // chunk) > MAX_PARTS:
        chunk *= 2
    return chunk


def s3cmd_part_size(size, chunk=15 * MiB):
    """s3cmd: parts of 15 MiB for files larger than one part."""
    return chunk if size > chunk else None


def rclone_part_size(size, cutoff=200 * MiB, chunk=5 * MiB):
    """rclone: one PUT below the 200 MiB cutoff; above, 5 MiB parts, made larger
    (whole MiB) when 10,000 would not hold the file."""
    if size < cutoff:
        return None
    if size // chunk >= MAX_PARTS:
        chunk = ((size // MAX_PARTS >> 20) + 1) << 20
    return chunk


def etag(path, part_size):
    """The ETag of PATH uploaded whole (PART_SIZE None) or in parts of PART_SIZE:
    the MD5, or the MD5 of the parts' MD5s followed by -N."""
    with open(path, "rb") as f:
        if part_size is None:
            return hashlib.file_digest(f, "md5").hexdigest()
        digests = []
        while True:
            piece = f.read(part_size)
            if not piece and digests:
                break
            digests.append(hashlib.md5(piece).digest())
            if len(piece) < part_size:
                break
        return "%s-%d" % (hashlib.md5(b"".join(digests)).hexdigest(), len(digests))
