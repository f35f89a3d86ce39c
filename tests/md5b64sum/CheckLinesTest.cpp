// SPDX-License-Identifier: MIT
// The lines of a checksum list as --check reads them.
#include "md5b64sum/CheckLines.h"
#include "SumTestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

TEST(SumCheckLineTest, ReadsEveryFormOfDigestLine) {
  const std::string B64 = AbcBase64;
  const std::string Hex = AbcHex;
  const struct {
    std::string Line;
    const char* Digest; // in hex
    std::string Name;
  } Cases[] = {
      {B64 + "  a", AbcHex, "a"},
      {B64 + " *a", AbcHex, "a"},
      {Hex + "  a", AbcHex, "a"},
      {Hex + "\t a", AbcHex, "a"},
      {"  \t" + B64 + "  a", AbcHex, "a"},
      {B64 + "  name with  spaces ", AbcHex, "name with  spaces "},
      {B64 + "   lead", AbcHex, " lead"},
      {"\\" + B64 + "  a\\\\b\\nc\\rd", AbcHex, "a\\b\nc\rd"},
      {B64 + "  a\\b", AbcHex, "a\\b"}, // not escaped: taken as it is
      {"MD5 (a) = " + B64, AbcHex, "a"},
      {"MD5(a)=" + Hex, AbcHex, "a"},
      {"MD5 (f(1)) = " + Hex, AbcHex, "f(1)"},
      {"MD5 () = " + Hex, AbcHex, ""},
      {"\\MD5 (a\\\\b) = " + B64, AbcHex, "a\\b"},
      {"MD5 (a) =\t" + B64, AbcHex, "a"},
      {"MD5 (a)\t =  " + Hex, AbcHex, "a"},
      {"MD5 (a) = " + Hex + ") = " + Hex, AbcHex, "a) = " + Hex},
      // One blank and a name of one character, as BSD's md5 -r writes; a tab as the blank.
      {Hex + " a", AbcHex, "a"},
      {Hex + "\tb", AbcHex, "b"},
      {B64 + " *", AbcHex, "*"},
      {B64 + "  ", AbcHex, " "},
      {Hex + "\t\ta", AbcHex, "\ta"},
      {"\\" + Hex + " a", AbcHex, "a"},
      // A Base64 digest may begin with "MD5".
      // (base64.b64decode("MD5adwArj4rPhO8GR2DyPg==").hex())
      {"MD5adwArj4rPhO8GR2DyPg==  m", "303e5a77002b8f8acf84ef064760f23e", "m"},
      {"MD5adwArj4rPhO8GR2DyPg== m", "303e5a77002b8f8acf84ef064760f23e", "m"},
      // The name ends at a zero byte.
      {B64 + "  a" + std::string(1, '\0') + "b", AbcHex, "a"},
      {"MD5 (a" + std::string(1, '\0') + "b) = " + Hex, AbcHex, "a"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    TCheckLineReader Reader(false);
    const std::optional<TCheckLine> Line = Reader.Read(Case.Line);
    ASSERT_TRUE(Line.has_value());
    EXPECT_EQ(HexOf(Line->Digest.Bytes), Case.Digest);
    EXPECT_EQ(Line->Digest.Parts, 0u);
    EXPECT_EQ(Line->Name, Case.Name);
  }
}

TEST(SumCheckLineTest, RefusesMalformedLines) {
  const std::string B64 = AbcBase64;
  const std::string Hex = AbcHex;
  for (const std::string& Bad : std::vector<std::string>{
           "garbage",
           B64,
           Hex.substr(1) + "  a",
           B64.substr(1) + "  a",
           "kAFQmDzST7DWlj99KOF/ch==  a",
           "\\" + B64 + "  a\\",
           "\\" + B64 + "  a\\tb",
           "MD5 a = " + B64,
           "MD5 (a) " + B64,
           "MD5 (a = " + B64,
           "MD5 (a) = " + B64 + " ",
           "MD4 (a) = " + B64,
           "SHA1 (a) = " + Hex,
           "MD5  (a) = " + Hex,
           "MD5\t(a) = " + Hex,
           "md5 (a) = " + Hex,
           "MD5 (a) =\v" + Hex,
           Hex + " ",
           "\\" + Hex + " ",
           Hex + "\v a",
           "\v" + Hex + "  a",
           "\\ " + Hex + "  a",
           "\\" + Hex + "  a" + std::string(1, '\0') + "\\q",
       }) {
    SCOPED_TRACE(Bad);
    TCheckLineReader Reader(false);
    EXPECT_FALSE(Reader.Read(Bad).has_value());
  }
}

TEST(SumCheckLineTest, ALineThatOnlyReadsWithoutMarkerFixesTheFormOfTheLinesAfterIt) {
  const std::string Hex = AbcHex;
  // Marker first: a line that can only be read without one is then malformed.
  TCheckLineReader Marked(false);
  ASSERT_TRUE(Marked.Read(Hex + "  a"));
  EXPECT_FALSE(Marked.Read(Hex + " a"));
  EXPECT_FALSE(Marked.Read(Hex + "  "));
  const std::optional<TCheckLine> Star = Marked.Read(Hex + " *c");
  ASSERT_TRUE(Star);
  EXPECT_EQ(Star->Name, "c");
  // No marker first: a "*" or a second blank later belongs to the name.
  TCheckLineReader Reversed(false);
  ASSERT_TRUE(Reversed.Read(Hex + " x"));
  for (const std::string Name : {"*c", " a", "\tb"}) {
    SCOPED_TRACE(Name);
    const std::optional<TCheckLine> Next = Reversed.Read(Hex + " " + Name);
    ASSERT_TRUE(Next);
    EXPECT_EQ(Next->Name, Name);
  }
  // Tagged lines and lines that are malformed anyway settle nothing; a bad escape after a
  // well-formed start does.
  for (const std::string& First : {"MD5 (x) = " + Hex, std::string(32, 'z') + " x", Hex + "0 x"}) {
    SCOPED_TRACE(First);
    TCheckLineReader Reader(false);
    static_cast<void>(Reader.Read(First));
    const std::optional<TCheckLine> Next = Reader.Read(Hex + " *c");
    ASSERT_TRUE(Next);
    EXPECT_EQ(Next->Name, "c");
  }
  TCheckLineReader BadEscape(false);
  ASSERT_FALSE(BadEscape.Read("\\" + Hex + " x\\q"));
  const std::optional<TCheckLine> AfterBad = BadEscape.Read(Hex + " *c");
  ASSERT_TRUE(AfterBad);
  EXPECT_EQ(AfterBad->Name, "*c");
}

// ETag lines as md5b64sum and stores write them, with or without a rule given: quoted as
// head-object prints them, in either case, tagged as an ETag. A rule given takes no Base64.
TEST(SumCheckLineTest, ETagLinesAreReadByTheirForm) {
  const struct {
    std::string Line;
    std::uint64_t Parts;
  } Good[] = {
      {"d41d8cd98f00b204e9800998ecf8427e  a", 0},
      {"4054C6F7787ECB7B323323155B0C0583-3  a", 3},
      {"\"4054c6f7787ecb7b323323155b0c0583-3\"  a", 3},
      {"\"d41d8cd98f00b204e9800998ecf8427e\"  a", 0},
      {"MD5 (a) = 4054c6f7787ecb7b323323155b0c0583-10000", 10000},
      {"ETag (a) = 4054c6f7787ecb7b323323155b0c0583-1", 1},
      {"ETag (a) = \"4054c6f7787ecb7b323323155b0c0583-2\"", 2},
  };
  for (const bool Rule : {false, true})
    for (const auto& Case : Good) {
      SCOPED_TRACE(Case.Line + (Rule ? " with a rule" : ""));
      TCheckLineReader Reader(Rule);
      const std::optional<TCheckLine> Read = Reader.Read(Case.Line);
      ASSERT_TRUE(Read);
      EXPECT_EQ(Read->Name, "a");
      EXPECT_EQ(Read->Digest.Parts, Case.Parts);
    }
  for (const bool Rule : {false, true})
    for (const std::string Bad :
         {"4054c6f7787ecb7b323323155b0c0583-  a", "4054c6f7787ecb7b323323155b0c0583-0  a",
          "4054c6f7787ecb7b323323155b0c0583-03  a", "4054c6f7787ecb7b323323155b0c0583-3x  a",
          "4054c6f7787ecb7b323323155b0c058-3  a", "\"4054c6f7787ecb7b323323155b0c0583-3  a",
          "4054c6f7787ecb7b323323155b0c0583-3\"  a", "\"1B2M2Y8AsgTpgAmY7PhCfg==\"  a",
          "\"\"  a"}) {
      SCOPED_TRACE(Bad + (Rule ? " with a rule" : ""));
      TCheckLineReader Reader(Rule);
      EXPECT_FALSE(Reader.Read(Bad));
    }
  EXPECT_TRUE(TCheckLineReader(false).Read("1B2M2Y8AsgTpgAmY7PhCfg==  a"));
  EXPECT_FALSE(TCheckLineReader(true).Read("1B2M2Y8AsgTpgAmY7PhCfg==  a"));
}

} // namespace
} // namespace md5b64
