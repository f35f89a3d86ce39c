// SPDX-License-Identifier: MIT
// The line forms: what md5b64sum writes, its --check reads back. The hex lines are those
// GNU md5sum 9.1 writes for files holding "abc" under the same names (md5sum, md5sum -b,
// md5sum --tag); the Base64 and ETag lines are the same with the digest's other text.
#include "md5b64sum/LineForms.h"

#include "SumTestData.h"
#include "md5b64sum/CheckLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace md5b64 {
namespace {

// MD5("abc") as an ETag of two parts.
constexpr const char* ETag = "900150983cd24fb0d6963f7d28e17f72-2";

TEST(LineFormsTest, WhatIsWrittenIsReadBack) {
  const TLineForm Text{false, false, true};
  const TLineForm Binary{false, true, true};
  const TLineForm Tagged{true, false, true};
  const TLineForm ETagTagged{true, false, true, true};
  const struct {
    const char* Digest;
    std::string Name;
    TLineForm Form;
    std::string Line;
  } Cases[] = {
      {AbcHex, "a", Text, "900150983cd24fb0d6963f7d28e17f72  a"},
      {AbcHex, "two  blanks", Text, "900150983cd24fb0d6963f7d28e17f72  two  blanks"},
      {AbcHex, "back\\slash", Text, "\\900150983cd24fb0d6963f7d28e17f72  back\\\\slash"},
      {AbcHex, "line\nfeed", Text, "\\900150983cd24fb0d6963f7d28e17f72  line\\nfeed"},
      {AbcHex, "c\rr", Text, "\\900150983cd24fb0d6963f7d28e17f72  c\\rr"},
      {AbcHex, "*star", Text, "900150983cd24fb0d6963f7d28e17f72  *star"},
      {AbcHex, " lead", Text, "900150983cd24fb0d6963f7d28e17f72   lead"},
      {AbcHex, "a", Binary, "900150983cd24fb0d6963f7d28e17f72 *a"},
      {AbcHex, "*star", Binary, "900150983cd24fb0d6963f7d28e17f72 **star"},
      {AbcHex, "line\nfeed", Binary, "\\900150983cd24fb0d6963f7d28e17f72 *line\\nfeed"},
      {AbcHex, "a", Tagged, "MD5 (a) = 900150983cd24fb0d6963f7d28e17f72"},
      {AbcHex, "back\\slash", Tagged, "\\MD5 (back\\\\slash) = 900150983cd24fb0d6963f7d28e17f72"},
      {AbcHex, "line\nfeed", Tagged, "\\MD5 (line\\nfeed) = 900150983cd24fb0d6963f7d28e17f72"},
      {AbcHex, "f(1)", Tagged, "MD5 (f(1)) = 900150983cd24fb0d6963f7d28e17f72"},
      {AbcHex, " lead", Tagged, "MD5 ( lead) = 900150983cd24fb0d6963f7d28e17f72"},
      {AbcBase64, "a", Text, "kAFQmDzST7DWlj99KOF/cg==  a"},
      {AbcBase64, "x y", Binary, "kAFQmDzST7DWlj99KOF/cg== *x y"},
      {AbcBase64, "line\nfeed", Text, "\\kAFQmDzST7DWlj99KOF/cg==  line\\nfeed"},
      {AbcBase64, "a\\b", Tagged, "\\MD5 (a\\\\b) = kAFQmDzST7DWlj99KOF/cg=="},
      {ETag, "a", Text, "900150983cd24fb0d6963f7d28e17f72-2  a"},
      {ETag, "*", Binary, "900150983cd24fb0d6963f7d28e17f72-2 **"},
      {ETag, "back\\slash", Tagged, "\\MD5 (back\\\\slash) = 900150983cd24fb0d6963f7d28e17f72-2"},
      {ETag, "f(1)", ETagTagged, "ETag (f(1)) = 900150983cd24fb0d6963f7d28e17f72-2"},
      {ETag, "line\nfeed", ETagTagged, "\\ETag (line\\nfeed) = 900150983cd24fb0d6963f7d28e17f72-2"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    EXPECT_EQ(FormatSumLine(Case.Digest, Case.Name, Case.Form), Case.Line);
    const bool ETags = Case.Digest == ETag;
    // ETags are read with a rule given and without one; Base64 only without.
    for (const bool Rule : {false, true}) {
      if (Rule && Case.Digest == AbcBase64)
        continue;
      TCheckLineReader Reader(Rule);
      const std::optional<TCheckLine> Read = Reader.Read(Case.Line);
      ASSERT_TRUE(Read);
      EXPECT_EQ(Read->Name, Case.Name);
      EXPECT_EQ(HexOf(Read->Digest.Bytes), AbcHex);
      EXPECT_EQ(Read->Digest.Parts, ETags ? 2u : 0u);
    }
  }
}

// With --zero a line may hold any byte, and no name is escaped: md5sum -z writes the same.
TEST(LineFormsTest, ZeroEndedLinesKeepNamesAsTheyAre) {
  EXPECT_EQ(FormatSumLine(AbcHex, "line\nfeed", TLineForm{false, false, false}),
            "900150983cd24fb0d6963f7d28e17f72  line\nfeed");
  EXPECT_EQ(FormatSumLine(AbcHex, "a\\b", TLineForm{true, false, false}),
            "MD5 (a\\b) = 900150983cd24fb0d6963f7d28e17f72");
}

// The results of --check, as md5sum -c writes them: a name is escaped only when it holds a
// line feed, and then whole.
TEST(LineFormsTest, CheckResultsEscapeOnlyNamesWithALineFeed) {
  EXPECT_EQ(FormatCheckResultLine("line\nfeed", "OK"), "\\line\\nfeed: OK");
  EXPECT_EQ(FormatCheckResultLine("back\\slash", "OK"), "back\\slash: OK");
  EXPECT_EQ(FormatCheckResultLine("a\\b\nc\r", "FAILED"), "\\a\\\\b\\nc\\r: FAILED");
  EXPECT_EQ(FormatCheckResultLine("c\rr", "FAILED open or read"), "c\rr: FAILED open or read");
}

// Both spellings md5sum reads begin a tagged line, and the same of ETag's tag; others, and a Base64
// digest that begins with the same letters, do not.
TEST(LineFormsTest, TaggedLinesBeginWithTheTag) {
  for (const char* Tagged : {"MD5 (a) = x", "MD5(a)=x", "MD5 (", "MD5(", "ETag (a) = x", "ETag("})
    EXPECT_TRUE(BeginsTaggedLine(Tagged)) << Tagged;
  for (const char* Other : {"MD5adwArj4rPhO8GR2DyPg==  m", "MD5  (a)", "MD5\t(a)", "md5 (a)",
                            "MD4 (a)", "MD5", "MD5 ", "ETAG (a)", "ETag  (a)", "ETag", ""})
    EXPECT_FALSE(BeginsTaggedLine(Other)) << Other;
}

// Each algorithm's tag, as sha256sum --tag writes it, tells the algorithm of its line; a
// prefix of another tag (CRC32 of CRC32C) is not taken for it.
TEST(LineFormsTest, TagsNameTheirAlgorithm) {
  const struct {
    const char* Line;
    TSumAlgorithm Algorithm;
  } Cases[] = {
      {"MD5 (a) = x", TSumAlgorithm::MD5},
      {"ETag(a) = x", TSumAlgorithm::MD5},
      {"CRC32 (a) = x", TSumAlgorithm::CRC32},
      {"CRC32(a) = x", TSumAlgorithm::CRC32},
      {"CRC32C (a) = x", TSumAlgorithm::CRC32C},
      {"CRC32C(a) = x", TSumAlgorithm::CRC32C},
      {"CRC64NVME (a) = x", TSumAlgorithm::CRC64NVME},
      {"SHA1 (a) = x", TSumAlgorithm::SHA1},
      {"SHA256 (a) = x", TSumAlgorithm::SHA256},
      {"SHA256(a)", TSumAlgorithm::SHA256},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TaggedLineAlgorithm(Case.Line), Case.Algorithm) << Case.Line;
  for (const char* Other : {"CRC32CC (a) = x", "CRC3 (a)", "SHA2 (a)", "SHA-256 (a)", "sha256 (a)",
                            "CRC64 (a)", "SHA256  (a)", "SHA224 (a)", "CRC32c (a)"})
    EXPECT_FALSE(TaggedLineAlgorithm(Other)) << Other;
  TLineForm Tagged{true, false, true};
  Tagged.Algorithm = TSumAlgorithm::CRC64NVME;
  EXPECT_EQ(FormatSumLine("BeXKuz/B+us=", "f", Tagged), "CRC64NVME (f) = BeXKuz/B+us=");
  Tagged.Algorithm = TSumAlgorithm::SHA256;
  EXPECT_EQ(FormatSumLine("x-2", "line\nfeed", Tagged), "\\SHA256 (line\\nfeed) = x-2");
}

} // namespace
} // namespace md5b64
