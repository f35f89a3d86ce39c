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

} // namespace
} // namespace md5b64
