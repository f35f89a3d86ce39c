// SPDX-License-Identifier: MIT
// Digests chosen at run time by name: every name each algorithm answers to, in any case,
// with the digests of "abc" from RFC 1319, 1320 and 1321 (appendix A.5) and FIPS 180's
// examples, and the CRCs of "abc" as big-endian bytes (Python: zlib.crc32 and
// crc_vectors.py); names that are no
// digest's; Final's reset and its buffer check; Clone. The driver (DigestDriverTest.cpp) runs
// the chosen digests through every vector and every cut.
#include "coders/DigestFunction.h"
#include "TestUtil.h"
#include "coders/IdErrors.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

// Each expected digest is compared with test::ToHex of the digest bytes, so it is lowercase
// hexadecimal with two characters per byte; the size check below takes half its length, 32
// characters giving 16 bytes for MD5.
constexpr std::string_view Md5Abc = "900150983cd24fb0d6963f7d28e17f72";
constexpr std::string_view Md4Abc = "a448017aaf21d8525fc10ae87aa6729d";
constexpr std::string_view Md2Abc = "da853b0d3f88d99b30283a69e6ded6bb";
constexpr std::string_view Sha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
constexpr std::string_view Sha256Abc =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The CRCs are compared as their big-endian bytes, so four-byte CRC32 and CRC32C take eight
// hexadecimal characters and CRC64NVME sixteen.
constexpr std::string_view Crc32Abc = "352441c2";
constexpr std::string_view Crc32CAbc = "364b3fb7";
constexpr std::string_view Crc64NvmeAbc = "05e5cabb3fc1faeb";

TEST(DigestFunctionTest, EveryNameInAnyCaseWithoutStartUp) {
  // Each case pairs a spelling with the canonical name Name() must report and the digest of "abc"
  // that every spelling of that algorithm must give.
  const struct {
    std::string_view Name, Canonical, AbcDigest;
  } Cases[] = {
      {"md5", "MD5", Md5Abc},
      {"MD5", "MD5", Md5Abc},
      {"Md5", "MD5", Md5Abc},
      {"x-rsa-md5", "MD5", Md5Abc},
      {"X-RSA-MD5", "MD5", Md5Abc},
      {"md4", "MD4", Md4Abc},
      {"x-rsa-md4", "MD4", Md4Abc},
      {"MD2", "MD2", Md2Abc},
      {"x-Rsa-Md2", "MD2", Md2Abc},
      {"SHA1", "SHA1", Sha1Abc},
      {"sha1", "SHA1", Sha1Abc},
      {"Sha-1", "SHA1", Sha1Abc},
      {"SHA256", "SHA256", Sha256Abc},
      {"sha256", "SHA256", Sha256Abc},
      {"sha-256", "SHA256", Sha256Abc},
      {"SHA-256", "SHA256", Sha256Abc},
      {"crc32", "CRC32", Crc32Abc},
      {"CRC32", "CRC32", Crc32Abc},
      {"Crc32c", "CRC32C", Crc32CAbc},
      {"CRC32C", "CRC32C", Crc32CAbc},
      {"crc64nvme", "CRC64NVME", Crc64NvmeAbc},
      {"CRC64NVME", "CRC64NVME", Crc64NvmeAbc},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // No coding modules are started here, unlike the driver's classic-coder test, so the lookup by
    // name must work on its own.
    const std::unique_ptr<TDigestFunction> Digest = CreateDigest(Case.Name);
    ASSERT_NE(Digest, nullptr);
    EXPECT_EQ(Digest->Name(), Case.Canonical);
    EXPECT_EQ(Digest->DigestSize(), Case.AbcDigest.size() / 2);
    // "abc" arrives as "a" then "bc", so Update must carry state across calls rather than digest
    // each piece alone.
    Digest->Update(std::string_view("a"));
    Digest->Update(std::string_view("bc"));
    EXPECT_EQ(test::ToHex(Digest->Final()), Case.AbcDigest);
    // FindDigest must accept every spelling CreateDigest accepts and report the same canonical
    // name.
    const std::unique_ptr<TDigestFunction> Found = FindDigest(Case.Name);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Name(), Case.Canonical);
  }
}

TEST(DigestFunctionTest, UnknownNamesAreClearErrors) {
  // Each rejected name is near a valid one: a wrong prefix, a stray separator, a leading or
  // trailing space, a family name with no variant, or a trailing NUL, which counts because the
  // view is four bytes long.
  for (const std::string_view Name :
       std::initializer_list<std::string_view>{"",
                                               "md",
                                               "md6",
                                               "x-rsa-md6",
                                               "sha",
                                               "sha-",
                                               "sha2",
                                               "sha-2",
                                               "sha_1",
                                               "sha1 ",
                                               "x-rsa-sha1",
                                               "x-rsa-sha-256",
                                               "x-rsa-crc32",
                                               "sha-0",
                                               " md5",
                                               "md5 ",
                                               "x-rsa-",
                                               "crc",
                                               "crc64",
                                               "crc32 ",
                                               "crc-32",
                                               "application/octet-stream",
                                               "base64",
                                               std::string_view("md5\0", 4)}) {
    SCOPED_TRACE(testing::Message() << '"' << Name << '"');
    // An unknown name gives a null pointer from FindDigest but an EIdException from CreateDigest
    // whose message quotes the name as given, e.g. No digest is named "md6".
    EXPECT_EQ(FindDigest(Name), nullptr);
    try {
      CreateDigest(Name);
      ADD_FAILURE() << "no error";
    } catch (const EIdException& Error) {
      EXPECT_EQ(std::string(Error.Message()), "No digest is named \"" + std::string(Name) + "\".");
    }
  }
}

TEST(DigestFunctionTest, TheNamesListEachAlgorithmOnce) {
  const std::span<const std::string_view> Names = DigestNames();
  // DigestNames gives the canonical names in a fixed order, and the loop below requires each to
  // come back unchanged from CreateDigest, so the list and the lookup must agree.
  EXPECT_EQ(std::vector<std::string_view>(Names.begin(), Names.end()),
            (std::vector<std::string_view>{"MD5", "MD4", "MD2", "SHA1", "SHA256", "CRC32", "CRC32C",
                                           "CRC64NVME"}));
  for (const std::string_view Name : Names)
    EXPECT_EQ(CreateDigest(Name)->Name(), Name);
}

// Final gives the digest and starts a new message; a short buffer is refused with the
// message kept; Reset drops what was fed; a clone goes on by itself.
TEST(DigestFunctionTest, FinalResetAndClone) {
  const auto Digest = CreateDigest("MD5");
  Digest->Update(std::string_view("abc"));
  std::array<std::uint8_t, 15> Short{};
  // Fifteen bytes is one short of MD5's sixteen, so Final throws ERangeError, writes nothing into
  // the buffer and keeps the message, which is why the next Final still gives the digest of "abc".
  EXPECT_THROW(Digest->Final(Short), ERangeError);
  EXPECT_EQ(Short, decltype(Short){});
  std::array<std::uint8_t, 17> Room{};
  // A larger buffer is accepted; only the first 16 bytes are written, so Room[16] keeps its zero.
  Digest->Final(Room);
  EXPECT_EQ(test::ToHex(std::span(Room).first(16)), Md5Abc);
  EXPECT_EQ(Room[16], 0);
  // Final also starts a new message, so a second Final with nothing fed digests the empty message.
  EXPECT_EQ(test::ToHex(Digest->Final()), "d41d8cd98f00b204e9800998ecf8427e"); // the empty message

  Digest->Update(std::string_view("xyz"));
  // Reset drops "xyz", so what follows digests to plain "abc".
  Digest->Reset();
  Digest->Update(std::string_view("a"));
  // The clone, taken after "a", then gets "b" and "c" while the original gets "bc"; both must
  // reach the digest of "abc", so neither shares state with the other.
  const std::unique_ptr<TDigestFunction> Clone = Digest->Clone();
  Digest->Update(std::string_view("bc"));
  Clone->Update(std::string_view("b"));
  Clone->Update(std::string_view("c"));
  EXPECT_EQ(test::ToHex(Digest->Final()), Md5Abc);
  EXPECT_EQ(test::ToHex(Clone->Final()), Md5Abc);
}

// The buffer check follows the digest's own size: eight bytes for CRC-64/NVME.
TEST(DigestFunctionTest, FinalOfACrcFillsItsOwnSize) {
  const auto Digest = CreateDigest("crc64nvme");
  Digest->Update(std::string_view("abc"));
  std::array<std::uint8_t, 7> Short{};
  // Seven bytes is one short of CRC-64/NVME's eight, so the size check follows DigestSize and not
  // MD5's sixteen.
  EXPECT_THROW(Digest->Final(Short), ERangeError);
  std::array<std::uint8_t, 9> Room{};
  // A marker in the ninth byte shows below that Final writes eight bytes and nothing past them.
  Room[8] = 0x5A;
  Digest->Final(Room);
  EXPECT_EQ(test::ToHex(std::span(Room).first(8)), Crc64NvmeAbc);
  EXPECT_EQ(Room[8], 0x5A);
  EXPECT_EQ(test::ToHex(Digest->Final()), "0000000000000000"); // the empty message
}

} // namespace
} // namespace md5b64
