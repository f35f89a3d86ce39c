// SPDX-License-Identifier: MIT
// A digest's text, and a listed digest read and compared.
#include "md5b64sum/DigestText.h"
#include "SumTestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace md5b64 {
namespace {

// Base64 in either alphabet, padded or not: rclone md5sum --base64 writes the URL-safe one
// padded. Each is strict.
TEST(SumDigestTest, ReadsHexOfEitherCaseAndStrictBase64Only) {
  const std::optional<TListedDigest> Expected = ReadListedDigest(AbcHex, false);
  ASSERT_TRUE(Expected);
  EXPECT_EQ(HexOf(Expected->Bytes), AbcHex);
  EXPECT_EQ(Expected->Parts, 0u);
  EXPECT_EQ(DigestText(TSumDigest{Expected->Bytes, 0}, TSumForm::Hex), AbcHex);
  EXPECT_EQ(DigestText(TSumDigest{Expected->Bytes, 0}, TSumForm::Base64), AbcBase64);
  for (const char* Good :
       {AbcBase64, "900150983CD24FB0D6963F7D28E17F72", "\"900150983cd24fb0d6963f7d28e17f72\"",
        "kAFQmDzST7DWlj99KOF/cg", "kAFQmDzST7DWlj99KOF_cg==", "kAFQmDzST7DWlj99KOF_cg"}) {
    SCOPED_TRACE(Good);
    const std::optional<TListedDigest> Digest = ReadListedDigest(Good, false);
    ASSERT_TRUE(Digest);
    EXPECT_EQ(Digest->Bytes, Expected->Bytes);
  }
  for (const char* Bad : {
           "900150983cd24fb0d6963f7d28e17f7",    // 31 digits
           "900150983cd24fb0d6963f7d28e17f72a",  // 33 digits
           "900150983cd24fb0d6963f7d28e17f7g",   // not a digit
           "kAFQmDzST7DWlj99KOF/cg=",            // a pad short
           "kAFQmDzST7DWlj99KOF/ch==",           // bits after the last byte
           "kAFQmDzST7DWlj99KOF_ch",             // the same, unpadded
           "kAFQmDzST7D-lj99KOF/cg==",           // both alphabets
           "\"kAFQmDzST7DWlj99KOF/cg==\"",       // quotes are an ETag's only
           "\"900150983cd24fb0d6963f7d28e17f72", // one quote
           "kAFQmDzST7DWlj99KOF/cgAA",           // 18 bytes
           "",
       }) {
    SCOPED_TRACE(Bad);
    EXPECT_FALSE(ReadListedDigest(Bad, false));
  }
}

// An ETag's text carries its count of parts, and a listed ETag is read to its bytes and its
// count: the same digest with another count, or with none, is another ETag.
TEST(SumDigestTest, ETagsAreReadAndComparedWithTheirCountOfParts) {
  const std::optional<TListedDigest> Abc = ReadListedDigest(AbcHex, true);
  ASSERT_TRUE(Abc);
  EXPECT_EQ(DigestText(TSumDigest{Abc->Bytes, 0}, TSumForm::ETag), AbcHex);
  EXPECT_EQ(DigestText(TSumDigest{Abc->Bytes, 3}, TSumForm::ETag), std::string(AbcHex) + "-3");
  EXPECT_EQ(DigestText(TSumDigest{Abc->Bytes, 18446744073709551615ull}, TSumForm::ETag),
            std::string(AbcHex) + "-18446744073709551615");
  const struct {
    std::string Listed;
    std::uint64_t Parts; // of the computed ETag
    bool Match;
  } Cases[] = {
      {AbcHex, 0, true},
      {"900150983CD24FB0D6963F7D28E17F72", 0, true},
      {std::string(AbcHex) + "-3", 3, true},
      {"900150983CD24FB0D6963F7D28E17F72-3", 3, true},
      {std::string(AbcHex) + "-3", 0, false},
      {std::string(AbcHex) + "-1", 0, false},
      {AbcHex, 3, false},
      {std::string(AbcHex) + "-4", 3, false},
      {"900150983cd24fb0d6963f7d28e17f73-3", 3, false},
      {std::string(AbcHex) + "-18446744073709551615", 18446744073709551615ull, true},
      // Beyond 64 bits: well formed, and no computed count is that large.
      {std::string(AbcHex) + "-18446744073709551616", 0, false},
      {std::string(AbcHex) + "-99999999999999999999", 18446744073709551615ull, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Listed);
    const std::optional<TListedDigest> Listed = ReadListedDigest(Case.Listed, true);
    ASSERT_TRUE(Listed);
    EXPECT_EQ(Matches(*Listed, TSumDigest{Abc->Bytes, Case.Parts}), Case.Match);
  }
  // Without a rule given the count is read the same; with one, Base64 is no ETag.
  const std::optional<TListedDigest> Unruled = ReadListedDigest(std::string(AbcHex) + "-3", false);
  ASSERT_TRUE(Unruled);
  EXPECT_EQ(Unruled->Parts, 3u);
  EXPECT_EQ(Unruled->Bytes, Abc->Bytes);
  EXPECT_FALSE(ReadListedDigest(AbcBase64, true));
}

// Each algorithm's digest of "abc" (Python: zlib.crc32, hashlib, a bit-at-a-time CRC-32C and
// CRC-64/NVME; base64.b64encode and urlsafe_b64encode) is read in hex and in every Base64
// form, with "-N" where the algorithm has a composite; a text of another length, or a count
// where there is no composite, is no digest of it. A composite is written as the plain
// digest with its count.
TEST(SumDigestTest, EachAlgorithmReadsItsOwnLengthOnly) {
  const struct {
    TSumAlgorithm Algorithm;
    std::string Hex, Base64, UrlUnpadded;
  } Cases[] = {
      {TSumAlgorithm::CRC32, "352441c2", "NSRBwg==", "NSRBwg"},
      {TSumAlgorithm::CRC32C, "364b3fb7", "Nks/tw==", "Nks_tw"},
      {TSumAlgorithm::CRC64NVME, "05e5cabb3fc1faeb", "BeXKuz/B+us=", "BeXKuz_B-us"},
      {TSumAlgorithm::SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d",
       "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=", "qZk-NkcGgWq6PiVxeFDCbJzQ2J0"},
      {TSumAlgorithm::SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
       "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=",
       "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Hex);
    const bool Composite = Case.Algorithm != TSumAlgorithm::CRC64NVME;
    for (const std::string& Good : {Case.Hex, Case.Base64, Case.UrlUnpadded}) {
      const std::optional<TListedDigest> Plain = ReadListedDigest(Good, false, Case.Algorithm);
      ASSERT_TRUE(Plain) << Good;
      EXPECT_EQ(HexOf(Plain->Bytes), Case.Hex);
      EXPECT_EQ(Plain->Parts, 0u);
      const std::optional<TListedDigest> Parts =
          ReadListedDigest(Good + "-12", true, Case.Algorithm);
      EXPECT_EQ(Parts.has_value(), Composite) << Good;
      if (Parts) {
        EXPECT_EQ(HexOf(Parts->Bytes), Case.Hex);
        EXPECT_EQ(Parts->Parts, 12u);
      }
    }
    EXPECT_EQ(DigestText(TSumDigest{ReadListedDigest(Case.Hex, false, Case.Algorithm)->Bytes, 0},
                         TSumForm::Base64),
              Case.Base64);
    EXPECT_EQ(DigestText(TSumDigest{ReadListedDigest(Case.Hex, false, Case.Algorithm)->Bytes, 3},
                         TSumForm::Base64),
              Case.Base64 + "-3");
    EXPECT_EQ(DigestText(TSumDigest{ReadListedDigest(Case.Hex, false, Case.Algorithm)->Bytes, 3},
                         TSumForm::Hex),
              Case.Hex + "-3");
    for (const std::string& Bad :
         {Case.Hex.substr(1), Case.Hex + "0", Case.Base64 + "=", Case.Base64.substr(1),
          "\"" + Case.Hex + "\"", Case.Hex + "-0", Case.Hex + "-", Case.Base64 + "-x",
          std::string(AbcHex), std::string(AbcBase64)}) {
      EXPECT_FALSE(ReadListedDigest(Bad, false, Case.Algorithm)) << Bad;
    }
  }
  // And an MD5 is none of theirs.
  for (const char* Other : {"352441c2", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=", "BeXKuz/B+us="})
    EXPECT_FALSE(ReadListedDigest(Other, false)) << Other;
}

} // namespace
} // namespace md5b64
