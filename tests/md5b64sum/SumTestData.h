// SPDX-License-Identifier: MIT
// What md5b64sum's unit tests share: known digests and the files that hold their messages.
#ifndef MD5B64_TESTS_MD5B64SUM_SUMTESTDATA_H
#define MD5B64_TESTS_MD5B64SUM_SUMTESTDATA_H

#include "coders/Digest.h"
#include "md5b64sum/DigestText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace md5b64 {

// Digests of "abc": hashlib.md5(b"abc"), in hex and in base64.b64encode.
inline constexpr const char* AbcHex = "900150983cd24fb0d6963f7d28e17f72";
inline constexpr const char* AbcBase64 = "kAFQmDzST7DWlj99KOF/cg==";

// Bytes as lower-case hex, written here so that the expected texts need none of the code
// under test.
inline std::string HexOf(std::span<const std::uint8_t> Bytes) {
  constexpr const char* Digits = "0123456789abcdef";
  std::string Text;
  for (const std::uint8_t Byte : Bytes) {
    Text += Digits[Byte >> 4];
    Text += Digits[Byte & 15];
  }
  return Text;
}
inline std::string HexOf(const TSumBytes& Bytes) {
  return HexOf(Bytes.Span());
}

inline std::string Repeated(const std::string& Text, std::size_t Times) {
  std::string All;
  for (std::size_t Index = 0; Index < Times; ++Index)
    All += Text;
  return All;
}

// RFC 1321, appendix A.5, and a million 'a's, each in a file of its own.
struct TTestFile {
  const char* Name;
  std::string Bytes;
  const char* Hex;
};
inline const TTestFile JobFiles[] = {
    {"jobs-a.sum-test", std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    {"jobs-0.sum-test", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"jobs-1.sum-test", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"jobs-2.sum-test", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"jobs-3.sum-test", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"jobs-4.sum-test", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"jobs-5.sum-test", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"jobs-6.sum-test", Repeated("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
};

} // namespace md5b64

#endif
