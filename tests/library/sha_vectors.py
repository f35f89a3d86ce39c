#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes ShaVectors.h: the SHA-1 and SHA-256 vectors of the tests as plain data.

The first rows are the examples of FIPS 180 (with the digests the examples print, checked
here against hashlib); the rest are hashlib's digests of inputs around the 64-byte block
boundaries, where the pad moves into a second block. Run from anywhere:
    python3 tests/library/sha_vectors.py > tests/library/ShaVectors.h
"""
import hashlib

# (text, repeat); text None is the tests' PatternBytes(repeat): byte i is i % 251.
NIST_INPUTS = [
    ("abc", 1),
    ("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1),
    ("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu", 1),
    ("a", 1000000),
]
# The digests the FIPS 180 examples print, in the order of NIST_INPUTS.
NIST_DIGESTS = {
    "sha1": [
        "a9993e364706816aba3e25717850c26c9cd0d89d",
        "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
        "a49b2446a02c645bf419f995b67091253a04a259",
        "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
    ],
    "sha256": [
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
        "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
        "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
    ],
}
# 55 bytes pad within one block; 56 to 63 push the length into a second; 64, 119, 120 and
# 128 do the same one block on; 0 and 1 are the shortest.
LENGTHS = [0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 1000]
INPUTS = [("", 1)] + [("a", n) for n in LENGTHS if n > 0] + [(None, n) for n in LENGTHS if n > 1]


def input_of(text, repeat):
    if text is None:
        return bytes(i % 251 for i in range(repeat))
    return text.encode() * repeat


def row(text, repeat, digest):
    # Long texts as adjacent literals, so that every line fits in 100 columns.
    quoted = "nullptr" if text is None else " ".join(
        '"%s"' % text[i:i + 56] for i in range(0, max(len(text), 1), 56))
    line = "    {%s, %d, \"%s\"}," % (quoted, repeat, digest)
    if len(line) <= 100:
        return line
    if " " not in quoted:
        return "    {%s, %d,\n     \"%s\"}," % (quoted, repeat, digest)
    return "    {%s,\n     %d, \"%s\"}," % (quoted.replace(" ", "\n     "), repeat, digest)


def table(name, algorithm, title):
    lines = ["", "inline constexpr TMdVector %s[] = {" % name,
             "    // FIPS 180's examples: one block, two blocks, the 896-bit message, a million 'a'."]
    for (text, repeat), digest in zip(NIST_INPUTS, NIST_DIGESTS[algorithm]):
        ours = hashlib.new(algorithm, input_of(text, repeat)).hexdigest()
        assert ours == digest, (title, text, repeat)
        lines.append(row(text, repeat, digest))
    lines.append("    // Python hashlib.%s." % algorithm)
    for text, repeat in INPUTS:
        lines.append(row(text, repeat, hashlib.new(algorithm, input_of(text, repeat)).hexdigest()))
    lines.append("};")
    return lines


def main():
    out = [
        "// SPDX-License-Identifier: MIT",
        "// The SHA-1 and SHA-256 vectors, in plain data, as sha_vectors.py writes them: FIPS 180's",
        "// examples first, then hashlib's digests around the block boundaries.",
        "#ifndef MD5B64_TESTS_SHAVECTORS_H",
        "#define MD5B64_TESTS_SHAVECTORS_H",
        "",
        '#include "MdVectors.h"',
        "",
        "namespace md5b64::test {",
        "",
        "/// The number of FIPS 180 examples at the start of each table.",
        "inline constexpr std::size_t ShaNistRows = %d;" % len(NIST_INPUTS),
    ]
    out += table("Sha1Vectors", "sha1", "SHA-1")
    out += table("Sha256Vectors", "sha256", "SHA-256")
    out += ["", "} // namespace md5b64::test", "", "#endif"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
