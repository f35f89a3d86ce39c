# SPDX-License-Identifier: MIT
"""The checksums an S3 store keeps, written in Python from their published parameters:
zlib's CRC-32 and hashlib's SHA-1 and SHA-256, and a bit-at-a-time CRC for CRC-32C and
CRC-64/NVME (a byte table is built from the same bit step, for speed). Each is returned
as S3 writes it: the Base64 of the checksum's big-endian bytes. A multipart upload's
composite checksum is the checksum of the parts' raw checksums concatenated, then -N.
"""
import base64
import hashlib
import zlib


def reflect(value, width):
    return int(format(value, "0%db" % width)[::-1], 2)


class ReflectedCrc:
    """A reflected CRC with init and final xor all ones, as CRC-32C and CRC-64/NVME are;
    POLY is written in the usual (unreflected) form."""

    def __init__(self, poly, width):
        self.width = width
        self.mask = (1 << width) - 1
        self.normal = poly
        self.poly = reflect(poly, width)
        self.table = [self.step_bits(i) for i in range(256)]

    def step_bits(self, register):
        for _ in range(8):
            register = (register >> 1) ^ self.poly if register & 1 else register >> 1
        return register

    def register_after(self, data):
        """The register after DATA, one bit at a time, before the final xor."""
        register = self.mask
        for byte in data:
            register = self.step_bits(register ^ byte)
        return register

    def bitwise(self, data):
        """One bit at a time: the definition the table is checked against."""
        return self.register_after(data) ^ self.mask

    def __call__(self, data):
        register, table = self.mask, self.table
        for byte in data:
            register = table[(register ^ byte) & 0xFF] ^ (register >> 8)
        return register ^ self.mask

    def digest(self, data):
        return self(data).to_bytes(self.width // 8, "big")


CRC32 = ReflectedCrc(0x04C11DB7, 32)
CRC32C = ReflectedCrc(0x1EDC6F41, 32)
CRC64NVME = ReflectedCrc(0xAD93D23594C93659, 64)

# The catalogue's check values, the table agreeing with the bit step, and CRC-32's model
# with zlib.
CHECK = b"123456789"
assert zlib.crc32(CHECK) == 0xCBF43926
assert CRC32.bitwise(CHECK) == 0xCBF43926
assert CRC32C.bitwise(CHECK) == 0xE3069283
assert CRC64NVME.bitwise(CHECK) == 0xAE8B14860A799888
for sample in (b"", b"\x00", b"\x01" * 7, CHECK, bytes(range(256)) * 3):
    for model in (CRC32, CRC32C, CRC64NVME):
        assert model(sample) == model.bitwise(sample)
    assert CRC32(sample) == zlib.crc32(sample)

# Raw checksum bytes by the name S3 gives the algorithm.
RAW = {
    "CRC32": lambda data: zlib.crc32(data).to_bytes(4, "big"),
    "CRC32C": CRC32C.digest,
    "CRC64NVME": CRC64NVME.digest,
    "SHA1": lambda data: hashlib.sha1(data).digest(),
    "SHA256": lambda data: hashlib.sha256(data).digest(),
}
# The CRCs of a multipart upload can also be of the whole object (no -N).
CRCS = ("CRC32", "CRC32C", "CRC64NVME")


def b64(raw):
    return base64.b64encode(raw).decode()


def checksum(algorithm, data):
    return b64(RAW[algorithm](data))


def composite(algorithm, part_checksums):
    """The composite from the parts' checksums in Base64, as S3 reports it."""
    joined = b"".join(base64.b64decode(c, validate=True) for c in part_checksums)
    return "%s-%d" % (checksum(algorithm, joined), len(part_checksums))


def pieces(path, part_size):
    """The bytes of PATH cut in parts of PART_SIZE, the last one shorter."""
    with open(path, "rb") as f:
        while True:
            piece = f.read(part_size)
            if not piece:
                return
            yield piece
