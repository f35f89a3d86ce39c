// SPDX-License-Identifier: MIT
// The digest vectors of MD2, MD4 and MD5, one table per algorithm, in plain data: the suites
// of RFC 1319, 1320 and 1321 (appendix A.5), then inputs around the block boundaries from the
// independent tool named at each table. Every digest test takes its vectors from here.
#ifndef MD5B64_TESTS_MDVECTORS_H
#define MD5B64_TESTS_MDVECTORS_H

#include "TestUtil.h"

#include <cstddef>
#include <span>
#include <string>

namespace md5b64::test {

/// Input: Text repeated Repeat times; with no Text, PatternBytes(Repeat). Digest in lower-case
/// hexadecimal.
struct TMdVector {
  const char* Text;
  std::size_t Repeat;
  const char* Digest;
};

inline std::string InputOf(const TMdVector& Vector) {
  if (Vector.Text == nullptr)
    return PatternBytes(Vector.Repeat);
  std::string Input;
  for (std::size_t I = 0; I < Vector.Repeat; ++I)
    Input += Vector.Text;
  return Input;
}

/// The inputs of the RFCs' suites, the same for all three, in their order: the first
/// RfcSuiteSize rows of each table.
inline constexpr const char* RfcSuiteInputs[] = {
    "",
    "a",
    "abc",
    "message digest",
    "abcdefghijklmnopqrstuvwxyz",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
};
inline constexpr std::size_t RfcSuiteSize = std::size(RfcSuiteInputs);

inline constexpr TMdVector Md2Vectors[] = {
    // RFC 1319, appendix A.5.
    {"", 1, "8350e5a3e24c153df2275c9f80692773"},
    {"a", 1, "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {"abc", 1, "da853b0d3f88d99b30283a69e6ded6bb"},
    {"message digest", 1, "ab4f496bfb2a530b219ff33031fe06b0"},
    {"abcdefghijklmnopqrstuvwxyz", 1, "4e8ddff3650292ab5a4108c3aa47940b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
     "da33def2a42df13975352846c30338cd"},
    {"1234567890", 8, "d5976f79d83d3a0dc9806c3c66f3efd8"},
    // PyCryptodome (Cryptodome.Hash.MD2). 15 bytes take one pad byte; 16 and 32 a whole pad
    // block.
    {"a", 15, "a1379a1027d0d29af98200799b8d5d8e"},
    {"a", 16, "b437ae50feb09a37c16b4c605cd642da"},
    {"a", 17, "dbf15a5fdfd6f7e9ece27d5e310c58ed"},
    {"a", 32, "fc6f34c6b52617387390d85ea9e510be"},
    {nullptr, 15, "5e8d0d6f6f8e07c226ae9dd32609035a"},
    {nullptr, 16, "2b1632ff487d6c98aa3773b9d3fcd2ab"},
    {nullptr, 17, "d3d894482f7541bc0948b19842b479d9"},
    {nullptr, 32, "51fe5d6637d2f0f09e48ce2a7f5030ea"},
    {nullptr, 1000, "0ab6798a086a83d73c96af4202545af6"},
};

// 55 bytes pad within one block, 56 and 63 need a second block, 64 is one full block plus a
// pad block.
inline constexpr TMdVector Md4Vectors[] = {
    // RFC 1320, appendix A.5.
    {"", 1, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {"a", 1, "bde52cb31de33e46245e05fbdbd6fb24"},
    {"abc", 1, "a448017aaf21d8525fc10ae87aa6729d"},
    {"message digest", 1, "d9130a8164549fe818874806e1c7014b"},
    {"abcdefghijklmnopqrstuvwxyz", 1, "d79e1c308aa5bbcdeea8ed63df412da9"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
     "043f8582f241db351ce627e153e7f0e4"},
    {"1234567890", 8, "e33b4ddc9c38f2199c3e7b164fcc0536"},
    // `openssl dgst -md4`.
    {"a", 55, "c889c81dd86c4d2e025778944ea02881"},
    {"a", 56, "d5f9a9e9257077a5f08b0b92f348b0ad"},
    {"a", 63, "7ea3da77432d44c323671097d1348fc8"},
    {"a", 64, "52f5076fabd22680234a3fa9f9dc5732"},
    {"a", 120, "b03ddbd470b47c013e0c7ab2ddd763db"},
    {nullptr, 1000, "9146d274cb46d791aefb861959aa5e98"},
};

inline constexpr TMdVector Md5Vectors[] = {
    // RFC 1321, appendix A.5.
    {"", 1, "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", 1, "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1,
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a"},
    // `openssl dgst -md5`, as MD4's.
    {"a", 55, "ef1772b6dff9a122358552954ad0df65"},
    {"a", 56, "3b0c8ac703f828b04c6c197006d17218"},
    {"a", 63, "b06521f39153d618550606be297466d5"},
    {"a", 64, "014842d480b571495a4a0363793f7367"},
    {"a", 120, "5f61c0ccad4cac44c75ff505e1f1e537"},
    {nullptr, 1000, "a24f1e3ef66950e1327f210e3997ba2c"},
};

} // namespace md5b64::test

#endif
