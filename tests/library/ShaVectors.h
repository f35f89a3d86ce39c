// SPDX-License-Identifier: MIT
// The SHA-1 and SHA-256 vectors, in plain data, as sha_vectors.py writes them: FIPS 180's
// examples first, then hashlib's digests around the block boundaries.
#ifndef MD5B64_TESTS_SHAVECTORS_H
#define MD5B64_TESTS_SHAVECTORS_H

#include "MdVectors.h"

namespace md5b64::test {

/// The number of FIPS 180 examples at the start of each table.
inline constexpr std::size_t ShaNistRows = 4;

// Each row holds a text, a repeat count and the expected digest as lowercase hex. The tests
// compare that digest with test::ToHex of SHA1Of(test::InputOf(row)) on every kernel path, and
// ShaTest also feeds each input in two halves. The counts sit on the padding edges of 64-byte
// blocks: padding adds a 0x80 byte and an 8-byte length, so 55 bytes still fit one block (55 + 9 =
// 64) while 56 spill into a second. Likewise, 119 bytes end in two blocks and 120 need three. The
// rows with a null text run through the same counts again.
inline constexpr TMdVector Sha1Vectors[] = {
    // FIPS 180's examples: one block, two blocks, the 896-bit message, a million 'a'.
    {"abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
     "hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     1, "a49b2446a02c645bf419f995b67091253a04a259"},
    {"a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    // Python hashlib.sha1.
    {"", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"a", 1, "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
    {"a", 55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
    {"a", 56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
    {"a", 63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
    {"a", 64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    {"a", 65, "11655326c708d70319be2610e8a57d9a5b959d3b"},
    {"a", 119, "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
    {"a", 120, "f34c1488385346a55709ba056ddd08280dd4c6d6"},
    {"a", 127, "89d95fa32ed44a7c610b7ee38517ddf57e0bb975"},
    {"a", 128, "ad5b3fdbcb526778c2839d2f151ea753995e26a0"},
    {"a", 129, "d96debf1bdcbc896e6c134ea76e8141f40d78536"},
    {"a", 1000, "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    {nullptr, 55, "8ae2d46729cfe68ff927af5eec9c7d1b66d65ac2"},
    {nullptr, 56, "636e2ec698dac903498e648bd2f3af641d3c88cb"},
    {nullptr, 63, "6d942da0c4392b123528f2905c713a3ce28364bd"},
    {nullptr, 64, "c6138d514ffa2135bfce0ed0b8fac65669917ec7"},
    {nullptr, 65, "69bd728ad6e13cd76ff19751fde427b00e395746"},
    {nullptr, 119, "41c89d06001bab4ab78736b44efe7ce18ce6ae08"},
    {nullptr, 120, "d3dbd653bd8597b7475321b60a36891278e6a04a"},
    {nullptr, 127, "89d7312a903f65cd2b3e34a975e55dbea9033353"},
    {nullptr, 128, "e6434bc401f98603d7eda504790c98c67385d535"},
    {nullptr, 129, "3352e41cc30b40ae80108970492b21014049e625"},
    {nullptr, 1000, "c9c960a0b925474fab83942cc27d504fc24ac37b"},
};

// Rows match Sha1Vectors in order, text and count, so row i of both tables describes the same
// input. SHA-256 also pads into 64-byte blocks ending in an 8-byte length, so the same counts
// cross the same edges; its digests are 64 hex characters. ShaTest reaches this table through
// TSha256. Its midway test feeds the first half of each input before a Finish that must not
// disturb the rest. That half is 500000 bytes for the million-'a' row and 0 for the empty one.
inline constexpr TMdVector Sha256Vectors[] = {
    // FIPS 180's examples: one block, two blocks, the 896-bit message, a million 'a'.
    {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
     "hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     1, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // Python hashlib.sha256.
    {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"a", 1, "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb"},
    {"a", 55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"a", 56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"a", 63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {"a", 64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"a", 65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {"a", 119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {"a", 120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    {"a", 127, "c57e9278af78fa3cab38667bef4ce29d783787a2f731d4e12200270f0c32320a"},
    {"a", 128, "6836cf13bac400e9105071cd6af47084dfacad4e5e302c94bfed24e013afb73e"},
    {"a", 129, "c12cb024a2e5551cca0e08fce8f1c5e314555cc3fef6329ee994a3db752166ae"},
    {"a", 1000, "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    {nullptr, 55, "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
    {nullptr, 56, "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
    {nullptr, 63, "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
    {nullptr, 64, "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
    {nullptr, 65, "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
    {nullptr, 119, "da18797ed7c3a777f0847f429724a2d8cd5138e6ed2895c3fa1a6d39d18f7ec6"},
    {nullptr, 120, "f52b23db1fbb6ded89ef42a23ce0c8922c45f25c50b568a93bf1c075420bbb7c"},
    {nullptr, 127, "92ca0fa6651ee2f97b884b7246a562fa71250fedefe5ebf270d31c546bfea976"},
    {nullptr, 128, "471fb943aa23c511f6f72f8d1652d9c880cfa392ad80503120547703e56a2be5"},
    {nullptr, 129, "5099c6a56203f9687f7d33f4bfdf576d31dc91f6b695ecea38b2770c87631135"},
    {nullptr, 1000, "4e4c294b331f7a2099a379bec34b9f9fc03dc46ab465d998f4d683da53487e6d"},
};

} // namespace md5b64::test

#endif
