#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes CrcVectors.h: CRC-32, CRC-32C and CRC-64/NVME of a set of messages, computed here
bit at a time from each CRC's parameters, CRC-32 checked against zlib.crc32 as well.

Run: python3 tests/library/crc_vectors.py | clang-format-14 --assume-filename=CrcVectors.h \
       > tests/library/CrcVectors.h
"""

import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checksum_models import CRC32, CRC32C, CRC64NVME, reflect  # noqa: E402

# The bit-at-a-time models, by the names the header uses; init and final xor are all ones.
CRCS = {"Crc32": CRC32, "Crc32C": CRC32C, "Crc64Nvme": CRC64NVME}
BY_POLY = {model.normal: model for model in CRCS.values()}


def register_after(width, poly, data):
    return BY_POLY[poly].register_after(data)


def crc_bitwise(width, poly, data):
    return register_after(width, poly, data) ^ ((1 << width) - 1)


def polymod(value, width, poly):
    full = (1 << width) | poly
    while value.bit_length() > width:
        value ^= full << (value.bit_length() - width - 1)
    return value


def polymulmod(a, b, width, poly):
    product = 0
    while b:
        if b & 1:
            product ^= a
        a = polymod(a << 1, width, poly)
        b >>= 1
    return product


def crc_with_zeros(width, poly, data, zeros):
    """The CRC of data and then that many zero bytes: the register, in the usual bit order,
    times x^(8 zeros) modulo the polynomial (zero bytes only shift the register)."""
    register = reflect(register_after(width, poly, data), width)
    power, square, n = 1, polymod(1 << 8, width, poly), zeros
    while n:
        if n & 1:
            power = polymulmod(power, square, width, poly)
        square = polymulmod(square, square, width, poly)
        n >>= 1
    return reflect(polymulmod(register, power, width, poly), width) ^ ((1 << width) - 1)


def zlib_with_zeros(data, zeros):
    crc, chunk = zlib.crc32(data), bytes(1 << 20)
    while zeros:
        crc = zlib.crc32(chunk[:min(zeros, len(chunk))], crc)
        zeros -= min(zeros, len(chunk))
    return crc


def pattern(length):
    # Every byte value, in a cycle that is not a power of two long.
    return bytes((k * 167 + 13) % 256 for k in range(length))


TEXTS = [
    ("", 1),
    ("a", 1),
    ("abc", 1),
    ("123456789", 1),
    ("message digest", 1),
    ("abcdefghijklmnopqrstuvwxyz", 1),
    ("The quick brown fox jumps over the lazy dog", 1),
    ("a", 1000000),
]
# Text, then zero bytes: lengths past 32 bits for combining. The shorter ones are checked
# bit at a time, the 4 GiB one against zlib.
ZEROS = [("abc", 1), ("abc", 37), ("123456789", 99), ("123456789", (1 << 32) + 5),
         ("a", (1 << 45) + 12345), ("", 1000000007)]
PATTERN_LENGTHS = [1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257,
                   511, 512, 1000, 1024, 1025, 4096, 4099, 65543]


def main():
    rows = []
    for text, repeat in TEXTS:
        rows.append((text, repeat, 0, text.encode() * repeat))
    for length in PATTERN_LENGTHS:
        rows.append(("", 1, length, pattern(length)))
    print("// SPDX-License-Identifier: MIT")
    print("// Written by crc_vectors.py: CRCs computed bit at a time from the parameters, CRC-32")
    print("// checked against zlib.crc32. Do not edit; run the script as it says.")
    print("#ifndef MD5B64_TESTS_CRCVECTORS_H")
    print("#define MD5B64_TESTS_CRCVECTORS_H")
    print()
    print("#include <cstddef>")
    print("#include <cstdint>")
    print("#include <string>")
    print("#include <string_view>")
    print()
    print("namespace md5b64::test {")
    print()
    print("/// The message is Text repeated Repeat times, or, where PatternLength is not 0, that")
    print("/// many bytes of CrcPattern.")
    print("struct TCrcVector {")
    print("  std::string_view Text;")
    print("  std::size_t Repeat;")
    print("  std::size_t PatternLength;")
    print("  std::uint32_t Crc32;")
    print("  std::uint32_t Crc32C;")
    print("  std::uint64_t Crc64Nvme;")
    print("};")
    print()
    print("/// Byte K of the pattern messages.")
    print("constexpr std::uint8_t CrcPatternByte(std::size_t K) {")
    print("  return static_cast<std::uint8_t>((K * 167 + 13) % 256);")
    print("}")
    print()
    print("inline std::string CrcMessage(const TCrcVector& Vector) {")
    print("  std::string Message;")
    print("  if (Vector.PatternLength != 0) {")
    print("    for (std::size_t K = 0; K < Vector.PatternLength; ++K)")
    print("      Message.push_back(static_cast<char>(CrcPatternByte(K)));")
    print("    return Message;")
    print("  }")
    print("  for (std::size_t I = 0; I < Vector.Repeat; ++I)")
    print("    Message += Vector.Text;")
    print("  return Message;")
    print("}")
    print()
    print("/// Text followed by Zeros zero bytes, and the CRCs of the zero bytes alone.")
    print("struct TCrcZerosVector {")
    print("  std::string_view Text;")
    print("  std::uint64_t Zeros;")
    print("  std::uint32_t Crc32, ZerosCrc32;")
    print("  std::uint32_t Crc32C, ZerosCrc32C;")
    print("  std::uint64_t Crc64Nvme, ZerosCrc64Nvme;")
    print("};")
    print()
    print("inline constexpr TCrcZerosVector CrcZerosVectors[] = {")
    for text, zeros in ZEROS:
        data = text.encode()
        if zeros < 100:
            for w, p in ((model.width, model.normal) for model in CRCS.values()):
                assert crc_with_zeros(w, p, data, zeros) == crc_bitwise(w, p, data + bytes(zeros))
        values = []
        for w, p in ((model.width, model.normal) for model in CRCS.values()):
            digits = w // 4
            values.append(f"0x{crc_with_zeros(w, p, data, zeros):0{digits}X}")
            values.append(f"0x{crc_with_zeros(w, p, b'', zeros):0{digits}X}")
        if zeros <= 1 << 33:
            assert int(values[0], 16) == zlib_with_zeros(data, zeros)
            assert int(values[1], 16) == zlib_with_zeros(b"", zeros)
        print(f'    {{"{text}", {zeros}U, {", ".join(values)}}},')
    print("};")
    print()
    print("inline constexpr TCrcVector CrcVectors[] = {")
    for text, repeat, length, data in rows:
        values = {name: model.bitwise(data) for name, model in CRCS.items()}
        assert values["Crc32"] == zlib.crc32(data), (text, length)
        print(f'    {{"{text}", {repeat}, {length}, 0x{values["Crc32"]:08X}, '
              f'0x{values["Crc32C"]:08X}, 0x{values["Crc64Nvme"]:016X}}},')
    print("};")
    print()
    print("} // namespace md5b64::test")
    print()
    print("#endif")


if __name__ == "__main__":
    main()
