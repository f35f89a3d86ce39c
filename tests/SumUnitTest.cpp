// SPDX-License-Identifier: MIT
// md5b64sum's parts on their own: part sizes, names in lines and messages, list lines and
// the command line. The quoted and escaped names are those GNU md5sum 9.1 writes for the same
// names (run with LC_ALL=C).
#include "md5b64sum/CheckLines.h"
#include "md5b64sum/DigestText.h"
#include "md5b64sum/Input.h"
#include "md5b64sum/Jobs.h"
#include "md5b64sum/Names.h"
#include "md5b64sum/Options.h"
#include "md5b64sum/ReadAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace md5b64 {
namespace {

TEST(SumPartSizeTest, ReadsPositiveSizesWithBinarySuffixes) {
  const struct {
    const char* Text;
    std::optional<std::uint64_t> Size;
  } Cases[] = {
      {"1", 1},
      {"5242880", 5242880},
      {"5M", 5ull << 20},
      {"5m", 5ull << 20},
      {"8k", 8192},
      {"8K", 8192},
      {"1G", 1ull << 30},
      {"1g", 1ull << 30},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615ull},
      // Refused: nothing, zero, signs, fractions, other suffixes, overflow.
      {"", std::nullopt},
      {"0", std::nullopt},
      {"0M", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"5.5M", std::nullopt},
      {"M", std::nullopt},
      {"5T", std::nullopt},
      {"5MB", std::nullopt},
      {"5 M", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"17179869184G", std::nullopt}, // 2^34 GiB = 2^64 bytes
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(ParsePartSize(Case.Text), Case.Size);
  }
}

TEST(SumNamesTest, EscapesAndUnescapesTheThreeCharacters) {
  const struct {
    const char* Name;
    bool Needs;
    const char* Escaped;
  } Cases[] = {
      {"plain name", false, "plain name"},
      {"a\\b", true, "a\\\\b"},
      {"n\nl", true, "n\\nl"},
      {"c\rr", true, "c\\rr"},
      {"\\\n\r", true, "\\\\\\n\\r"},
      {"tab\there", false, "tab\there"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(NameNeedsEscape(Case.Name), Case.Needs);
    EXPECT_EQ(EscapeName(Case.Name), Case.Escaped);
    EXPECT_EQ(UnescapeName(Case.Escaped), std::optional<std::string>(Case.Name));
  }
  // Only "\\", "\n" and "\r" may stand after a backslash, and a name holds no zero byte.
  for (const std::string& Bad :
       std::vector<std::string>{"a\\", "a\\t", "\\x", std::string("a\0b", 3)}) {
    SCOPED_TRACE(Bad);
    EXPECT_EQ(UnescapeName(Bad), std::nullopt);
  }
}

TEST(SumNamesTest, QuotesNamesInMessagesAsMd5sumDoes) {
  const struct {
    std::string Name;
    const char* Quoted;
  } Cases[] = {
      {"plain.txt", "plain.txt"},
      {"dir/sub-1_x,y+z%@", "dir/sub-1_x,y+z%@"},
      {"a b", "'a b'"},
      {"a:b", "'a:b'"},
      {"x\\y", "'x\\y'"},
      {"a=b", "'a=b'"},
      {"a?b", "'a?b'"},
      {"a!b", "'a!b'"},
      {"a\"b", "'a\"b'"},
      {"#a", "'#a'"},
      {"a#", "a#"},
      {"~", "'~'"},
      {"a~", "a~"},
      {"{", "'{'"},
      {"x{", "x{"},
      {"", "''"},
      {"it's", "\"it's\""},
      {"it's $x", "'it'\\''s $x'"},
      {"it's \\", "'it'\\''s \\'"},
      {"a\tb", "'a'$'\\t''b'"},
      {"\na", "''$'\\n''a'"},
      {"a\x01", "'a'$'\\001'"},
      {"\x7f", "''$'\\177'"},
      {"caf\xc3\xa9", "'caf'$'\\303\\251'"},
      {"standard input", "'standard input'"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(QuoteName(Case.Name), Case.Quoted);
  }
}

// Digests of "abc": hashlib.md5(b"abc"), in hex and in base64.b64encode.
constexpr const char* AbcHex = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* AbcBase64 = "kAFQmDzST7DWlj99KOF/cg==";

// Bytes as lower-case hex, written here so that the expected texts need none of the code
// under test.
std::string HexOf(const TDigestBytes& Bytes) {
  constexpr const char* Digits = "0123456789abcdef";
  std::string Text;
  for (const std::uint8_t Byte : Bytes) {
    Text += Digits[Byte >> 4];
    Text += Digits[Byte & 15];
  }
  return Text;
}

TEST(SumDigestTest, ReadsHexOfEitherCaseAndStrictBase64Only) {
  const std::optional<TListedDigest> Expected = ReadListedDigest(AbcHex, false);
  ASSERT_TRUE(Expected);
  EXPECT_EQ(HexOf(Expected->Bytes), AbcHex);
  EXPECT_EQ(Expected->Parts, 0u);
  EXPECT_EQ(DigestText(TSumDigest{Expected->Bytes, 0}, TSumForm::Hex), AbcHex);
  EXPECT_EQ(DigestText(TSumDigest{Expected->Bytes, 0}, TSumForm::Base64), AbcBase64);
  for (const char* Good : {AbcBase64, "900150983CD24FB0D6963F7D28E17F72"}) {
    SCOPED_TRACE(Good);
    const std::optional<TListedDigest> Digest = ReadListedDigest(Good, false);
    ASSERT_TRUE(Digest);
    EXPECT_EQ(Digest->Bytes, Expected->Bytes);
  }
  for (const char* Bad : {
           "900150983cd24fb0d6963f7d28e17f7",   // 31 digits
           "900150983cd24fb0d6963f7d28e17f72a", // 33 digits
           "900150983cd24fb0d6963f7d28e17f7g",  // not a digit
           "kAFQmDzST7DWlj99KOF/cg=",           // a pad short
           "kAFQmDzST7DWlj99KOF/cg",            // unpadded
           "kAFQmDzST7DWlj99KOF/ch==",          // bits after the last byte
           "kAFQmDzST7DWlj99KOF_cg==",          // URL alphabet
           "kAFQmDzST7DWlj99KOF/cgAA",          // 18 bytes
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
  // Without ETags a count is no digest.
  EXPECT_FALSE(ReadListedDigest(std::string(AbcHex) + "-3", false));
}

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

TEST(SumCheckLineTest, ETagListsTakeETagsOnly) {
  TCheckLineReader Reader(true);
  for (const std::string Good :
       {"d41d8cd98f00b204e9800998ecf8427e  a", "4054C6F7787ECB7B323323155B0C0583-3  a",
        "MD5 (a) = 4054c6f7787ecb7b323323155b0c0583-10000"}) {
    SCOPED_TRACE(Good);
    EXPECT_TRUE(Reader.Read(Good));
  }
  for (const std::string Bad :
       {"1B2M2Y8AsgTpgAmY7PhCfg==  a", "4054c6f7787ecb7b323323155b0c0583-  a",
        "4054c6f7787ecb7b323323155b0c0583-0  a", "4054c6f7787ecb7b323323155b0c0583-03  a",
        "4054c6f7787ecb7b323323155b0c0583-3x  a", "4054c6f7787ecb7b323323155b0c058-3  a"}) {
    SCOPED_TRACE(Bad);
    EXPECT_FALSE(Reader.Read(Bad));
  }
}

TEST(SumOptionsTest, ReadsOptionsGroupedShortenedAndMixedWithNames) {
  const TSumOptions Options =
      ParseSumOptions({"f1", "-cw", "--stri", "--ignore", "--etag", "5M", "f2", "--", "-z"});
  EXPECT_TRUE(Options.Check);
  EXPECT_TRUE(Options.Warn);
  EXPECT_TRUE(Options.Strict);
  EXPECT_TRUE(Options.IgnoreMissing);
  EXPECT_EQ(Options.ETagPartSize, 5u << 20);
  EXPECT_FALSE(Options.Zero);
  EXPECT_EQ(Options.Files, (std::vector<std::string>{"f1", "f2", "-z"}));

  EXPECT_EQ(ParseSumOptions({"--etag=1k", "-"}).ETagPartSize, 1024u);
  EXPECT_EQ(ParseSumOptions({"-"}).Files, std::vector<std::string>{"-"});
  // The last of --quiet, --status and --warn counts.
  const TSumOptions Last = ParseSumOptions({"-c", "--status", "--quiet"});
  EXPECT_TRUE(Last.Quiet);
  EXPECT_FALSE(Last.Status);
  // -j takes the rest of its argument or the next one, --jobs its value or the next one.
  EXPECT_EQ(ParseSumOptions({"-zj3", "f"}).Jobs, 3u);
  EXPECT_TRUE(ParseSumOptions({"-zj3", "f"}).Zero);
  EXPECT_EQ(ParseSumOptions({"-j", "4", "f"}).Files, std::vector<std::string>{"f"});
  EXPECT_EQ(ParseSumOptions({"-j", "4", "f"}).Jobs, 4u);
  EXPECT_EQ(ParseSumOptions({"--jobs=16"}).Jobs, 16u);
  EXPECT_EQ(ParseSumOptions({"--j", "007"}).Jobs, 7u);
  EXPECT_EQ(ParseSumOptions({"f"}).Jobs, 0u);
  // --help ends the reading: what follows is not looked at.
  EXPECT_TRUE(ParseSumOptions({"--hel", "--bogus"}).Help);
}

TEST(SumOptionsTest, RefusesBadCommandLinesWithMd5sumsWords) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } Cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-bx"}, "invalid option -- 'x'"},
      {{"--s"}, "option '--s' is ambiguous; possibilities: '--status' '--strict'"},
      {{"--t"}, "option '--t' is ambiguous; possibilities: '--tag' '--text'"},
      {{"--he"}, "option '--he' is ambiguous; possibilities: '--hex' '--help'"},
      {{"--etag"}, "option '--etag' requires an argument"},
      {{"-j"}, "option requires an argument -- 'j'"},
      {{"-cj"}, "option requires an argument -- 'j'"},
      {{"--jobs"}, "option '--jobs' requires an argument"},
      {{"-j0"}, "invalid number of jobs: '0'"},
      {{"--jobs=+2"}, "invalid number of jobs: '+2'"},
      {{"--jobs", " 2"}, "invalid number of jobs: ' 2'"},
      {{"--jobs=99999999999999999999"}, "invalid number of jobs: '99999999999999999999'"},
      {{"--tag=1"}, "option '--tag' doesn't allow an argument"},
      {{"--etag=0"},
       "invalid --etag part size '0': a positive whole number of bytes with an "
       "optional K, M or G is expected"},
      {{"--etag", "1.5M"},
       "invalid --etag part size '1.5M': a positive whole number of bytes "
       "with an optional K, M or G is expected"},
      {{"--tag", "-t"}, "--tag does not support --text mode"},
      {{"--quiet"}, "the --quiet option is meaningful only when verifying checksums"},
      {{"--status"}, "the --status option is meaningful only when verifying checksums"},
      {{"-w"}, "the --warn option is meaningful only when verifying checksums"},
      {{"--strict"}, "the --strict option is meaningful only when verifying checksums"},
      {{"--ignore-missing"},
       "the --ignore-missing option is meaningful only when verifying checksums"},
      {{"-cz"}, "the --zero option is not supported when verifying checksums"},
      {{"-c", "--tag"}, "the --tag option is meaningless when verifying checksums"},
      {{"-c", "-b"}, "the --binary and --text options are meaningless when verifying checksums"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Message);
    try {
      ParseSumOptions(Case.Args);
      ADD_FAILURE() << "accepted";
    } catch (const ESumUsageError& Error) {
      EXPECT_STREQ(Error.what(), Case.Message);
    }
  }
}

} // namespace
} // namespace md5b64

namespace md5b64 {
namespace {

// A file whose name has bytes beyond ASCII ("café" in Windows-1252 and in UTF-8): its name
// reaches the system as given, and its bytes are read without any text-mode change (CR LF
// and a Ctrl-Z byte stay as they are). The expected digests are Python's
// base64.b64encode(hashlib.md5(b"a\r\nb\x1ac").digest()) and hexdigest().
TEST(SumReaderTest, ReadsFilesWhoseNamesGoBeyondAsciiAsBytes) {
  for (const std::string Name : {"caf\xE9.sum-test", "caf\xC3\xA9.sum-test"}) {
    SCOPED_TRACE(Name);
    {
      std::ofstream File(Name, std::ios::binary);
      File << std::string("a\r\nb\x1A"
                          "c");
      ASSERT_TRUE(File.good());
    }
    TSumDigest Digest;
    bool Opened = false;
    TSumReader Base64(TSumForm::Base64, 0);
    EXPECT_EQ(Base64.Digest(Name, Digest, Opened), 0);
    EXPECT_EQ(DigestText(Digest, TSumForm::Base64), "52Ikzjw4im/ALRis241CKA==");
    TSumReader Hex(TSumForm::Hex, 0);
    Digest = TSumDigest{};
    EXPECT_EQ(Hex.Digest(Name, Digest, Opened), 0);
    EXPECT_EQ(HexOf(Digest.Bytes), "e76224ce3c388a6fc02d18acdb8d4228");
    std::remove(Name.c_str());
  }
  TSumDigest Digest;
  bool Opened = true;
  TSumReader Reader(TSumForm::Base64, 0);
  EXPECT_NE(Reader.Digest("no-such-file.sum-test", Digest, Opened), 0);
  EXPECT_FALSE(Opened);
}

} // namespace
} // namespace md5b64

namespace md5b64 {
namespace {

std::string Repeated(const std::string& Text, std::size_t Times) {
  std::string All;
  for (std::size_t Index = 0; Index < Times; ++Index)
    All += Text;
  return All;
}

// RFC 1321, appendix A.5, and a million 'a's, each in a file of its own.
const struct {
  const char* Name;
  std::string Bytes;
  const char* Hex;
} JobFiles[] = {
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

// Steps run in the order they were added and on the thread that added them, whatever order
// the workers finish in: the million 'a's come first, the small files after it are done
// long before. Lanes (the plain forms) and whole files (ETags, here of one part) alike.
TEST(SumJobsTest, StepsRunInTheirOrderOnTheAddingThread) {
  for (const auto& File : JobFiles) {
    std::ofstream Out(File.Name, std::ios::binary);
    Out << File.Bytes;
    ASSERT_TRUE(Out.good());
  }
  std::vector<std::string> Names;
  std::vector<std::string> Expected;
  for (std::size_t Round = 0; Round < 6; ++Round) {
    for (const auto& File : JobFiles) {
      Names.emplace_back(File.Name);
      Expected.push_back(std::string(File.Name) + " " + File.Hex);
    }
    Names.emplace_back("no-such-file.sum-test");
    Expected.emplace_back("no-such-file.sum-test error");
  }
  for (const TSumForm Form : {TSumForm::Hex, TSumForm::ETag}) {
    for (const std::size_t Threads : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
      SCOPED_TRACE(std::to_string(Threads) + (Form == TSumForm::ETag ? " etag" : " hex"));
      std::vector<std::string> Seen;
      std::vector<std::string> Wanted;
      bool OnThisThread = true;
      const std::thread::id Caller = std::this_thread::get_id();
      {
        TSumJobs Jobs(Threads, Form, 1ull << 30);
        for (std::size_t Index = 0; Index < Names.size(); ++Index) {
          const std::string& Name = Names[Index];
          Jobs.Add(Name, [&, Name](const TSumResult& Result) {
            OnThisThread = OnThisThread && std::this_thread::get_id() == Caller;
            Seen.push_back(Name + " " +
                           (Result.Error != 0 ? "error" : DigestText(Result.Digest, Form)));
          });
          Wanted.push_back(Expected[Index]);
          if (Index % 5 == 0) {
            Jobs.Add([&, Index] { Seen.push_back("step " + std::to_string(Index)); });
            Wanted.push_back("step " + std::to_string(Index));
          }
        }
        Jobs.Drain();
      }
      EXPECT_EQ(Seen, Wanted);
      EXPECT_TRUE(OnThisThread);
    }
  }
  // The Base64 form, for the two digests whose Base64 is in RFC 4648's alphabet by hand.
  std::vector<std::string> Seen;
  {
    TSumJobs Jobs(3, TSumForm::Base64, 0);
    for (const char* Name : {"jobs-a.sum-test", "jobs-0.sum-test", "jobs-2.sum-test"})
      Jobs.Add(Name, [&](const TSumResult& Result) {
        Seen.push_back(DigestText(Result.Digest, TSumForm::Base64));
      });
    Jobs.Drain();
  }
  EXPECT_EQ(Seen[1], "1B2M2Y8AsgTpgAmY7PhCfg==");
  EXPECT_EQ(Seen[2], "kAFQmDzST7DWlj99KOF/cg==");
  for (const auto& File : JobFiles)
    std::remove(File.Name);
}

} // namespace
} // namespace md5b64

namespace md5b64 {
namespace {

// A stream for the read-ahead to read: Bytes handed out in reads of at most Most bytes
// (fewer, as a pipe gives, when Most is below the buffer), then the end, or Error at read
// number FailAt. Counts every read, and any read after the stream has ended, which fails
// with EBADF so that the caller sees it at once.
struct TFakeStream {
  std::string Bytes;
  std::size_t Most = 0;
  std::size_t FailAt = SIZE_MAX;
  int Error = 0;
  std::size_t At = 0;
  std::atomic<std::size_t> Reads{0};
  std::atomic<std::size_t> ReadsAfterTheEnd{0};
  bool Ended = false;

  TReadAhead::TRead Reader() {
    return [this](char* Data, std::size_t Count, std::size_t& Got) {
      ++Reads;
      if (Ended) {
        ++ReadsAfterTheEnd;
        return EBADF;
      }
      if (Reads - 1 == FailAt) {
        Ended = true;
        return Error;
      }
      Got = std::min({Count, Most, Bytes.size() - At});
      std::copy_n(Bytes.data() + At, Got, Data);
      At += Got;
      Ended = Got == 0;
      return 0;
    };
  }
};

constexpr std::size_t FakeBuffer = 4096;

// Pieces come in the order read, each at most a buffer, with no byte lost or repeated: at
// sizes around the buffer and the ring, with buffers filled whole or in short reads, on
// rings of two and of four buffers. The reader makes one read that gives nothing and stops.
TEST(SumReadAheadTest, PiecesComeInOrderWithNoByteLostOrRepeated) {
  const std::size_t Sizes[] = {0,
                               1,
                               FakeBuffer - 1,
                               FakeBuffer,
                               FakeBuffer + 1,
                               2 * FakeBuffer,
                               4 * FakeBuffer + 1,
                               37 * FakeBuffer + 1234};
  for (const std::size_t Count : {std::size_t{2}, std::size_t{4}})
    for (const std::size_t Most : {FakeBuffer, std::size_t{1000}, std::size_t{1}})
      for (const std::size_t Size : Sizes) {
        if (Most == 1 && Size > 2 * FakeBuffer)
          continue; // a read per byte: enough at the small sizes
        SCOPED_TRACE(std::to_string(Count) + " buffers, reads of " + std::to_string(Most) + ", " +
                     std::to_string(Size) + " bytes");
        TFakeStream Stream;
        Stream.Bytes = std::string(Size, '\0');
        for (std::size_t Index = 0; Index < Size; ++Index)
          Stream.Bytes[Index] = static_cast<char>((Index * 7919) >> 3);
        Stream.Most = Most;
        std::vector<char> Storage(Count * FakeBuffer);
        std::string Seen;
        std::size_t Pieces = 0;
        {
          TReadAhead Ahead(Stream.Reader(), Storage, Count);
          for (;;) {
            std::string_view Piece;
            ASSERT_EQ(Ahead.Next(Piece), 0);
            if (Piece.empty())
              break;
            EXPECT_LE(Piece.size(), std::min(Most, FakeBuffer));
            // Fed on a page at a time, as the digest takes it.
            FeedByPages(Piece, [&](std::string_view Page) {
              EXPECT_TRUE(!Page.empty() && Page.size() <= 4096);
              Seen += Page;
            });
            ++Pieces;
          }
          // Once ended, the stream stays ended.
          std::string_view After = "x";
          EXPECT_EQ(Ahead.Next(After), 0);
          EXPECT_TRUE(After.empty());
        }
        EXPECT_TRUE(Seen == Stream.Bytes);
        EXPECT_EQ(Stream.Reads, Pieces + 1);
        EXPECT_EQ(Stream.ReadsAfterTheEnd, 0u);
      }
}

// Waits until Reads reaches Count; a deadline far beyond any machine's delay ends the wait
// on a reader that stopped short, and the test's counts then show it.
void AwaitReads(const std::atomic<std::size_t>& Reads, std::size_t Count) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Reads < Count && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A read that fails ends the stream: every piece before it comes first, then its error
// number, and nothing more is read. The caller lets the reader run as far ahead as the ring
// allows before each piece, so that the failure is known while pieces still wait. A read
// that raises does the same with its exception.
TEST(SumReadAheadTest, AFailingReadEndsTheStreamAfterThePiecesBeforeIt) {
  constexpr std::size_t Buffers = 3;
  for (const std::size_t FailAt :
       {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{9}}) {
    SCOPED_TRACE(FailAt);
    TFakeStream Stream;
    Stream.Bytes = std::string(20 * FakeBuffer, 'r');
    Stream.Most = FakeBuffer;
    Stream.FailAt = FailAt;
    Stream.Error = EIO;
    std::vector<char> Storage(Buffers * FakeBuffer);
    std::size_t Pieces = 0;
    int Error = 0;
    {
      TReadAhead Ahead(Stream.Reader(), Storage, Buffers);
      std::string_view Piece;
      for (;;) {
        // Every buffer but the one held is filled, or the failing read is made.
        AwaitReads(Stream.Reads,
                   std::min(FailAt + 1, Pieces == 0 ? Buffers : Pieces + Buffers - 1));
        if ((Error = Ahead.Next(Piece)) != 0 || Piece.empty())
          break;
        ++Pieces;
      }
      EXPECT_TRUE(Piece.empty());
      EXPECT_EQ(Ahead.Next(Piece), EIO);
    }
    EXPECT_EQ(Error, EIO);
    EXPECT_EQ(Pieces, FailAt);
    EXPECT_EQ(Stream.Reads, FailAt + 1);
    EXPECT_EQ(Stream.ReadsAfterTheEnd, 0u);
  }
  std::atomic<int> Reads{0};
  std::vector<char> Storage(2 * FakeBuffer);
  TReadAhead Ahead(
      [&Reads](char*, std::size_t Count, std::size_t& Got) {
        if (++Reads == 3)
          throw std::runtime_error("read raised");
        Got = Count;
        return 0;
      },
      Storage, 2);
  std::string_view Piece;
  EXPECT_EQ(Ahead.Next(Piece), 0);
  EXPECT_EQ(Ahead.Next(Piece), 0);
  EXPECT_THROW(Ahead.Next(Piece), std::runtime_error);
  EXPECT_EQ(Reads, 3);
}

// A caller that leaves early, here by an exception while it digests, stops the reader: one
// waiting for a free buffer wakes and ends, one inside a read ends when the read returns.
// The reader never runs more than the ring ahead, and reads nothing once it is joined.
TEST(SumReadAheadTest, LeavingEarlyStopsAndJoinsTheReader) {
  for (const bool SlowReads : {false, true})
    for (const std::size_t Taken : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
      SCOPED_TRACE(std::to_string(Taken) + (SlowReads ? " slow" : ""));
      std::atomic<std::size_t> Reads{0};
      std::vector<char> Storage(3 * FakeBuffer);
      const auto Endless = [&](char* Data, std::size_t Count, std::size_t& Got) {
        if (SlowReads)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::fill_n(Data, Count, 'e');
        Got = Count;
        ++Reads;
        return 0;
      };
      // The pieces taken, one held, and the ring's other buffers filled; with none taken,
      // all three.
      const std::size_t Full = Taken == 0 ? 3 : Taken + 2;
      try {
        TReadAhead Ahead(Endless, Storage, 3);
        std::string_view Piece;
        for (std::size_t Index = 0; Index < Taken; ++Index) {
          ASSERT_EQ(Ahead.Next(Piece), 0);
          ASSERT_EQ(Piece, std::string(FakeBuffer, 'e'));
        }
        if (!SlowReads) // the reader fills the ring, then waits for a free buffer
          AwaitReads(Reads, Full);
        throw std::runtime_error("digest failed");
      } catch (const std::runtime_error& Failure) {
        EXPECT_STREQ(Failure.what(), "digest failed");
      }
      const std::size_t AtJoin = Reads;
      if (SlowReads)
        EXPECT_LE(AtJoin, Full);
      else
        EXPECT_EQ(AtJoin, Full);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      EXPECT_EQ(Reads, AtJoin);
    }
}

// The reader's digests through the read-ahead agree with reading and digesting in turn, in
// every form, at sizes around the read buffers and the ring, read ahead from the first byte
// and from past 1 MiB (after nine reads of 128 KiB in turn); RFC 1321's million 'a's and the
// empty file give their known digests.
TEST(SumReadAheadTest, DigestsAgreeWithReadingInTurn) {
  constexpr std::size_t Ring = SumReadAheadCount * SumReadAheadSize;
  constexpr std::uint64_t Midway = SumReadAheadSize + 1;
  constexpr std::size_t Switch = 9 * 131072;
  const std::size_t Sizes[] = {0,      1,          131071,   131072, 131073,   Switch - 1,
                               Switch, Switch + 1, Ring - 1, Ring,   Ring + 1, 2 * Ring + 4099};
  const char* Name = "read-ahead.sum-test";
  const struct {
    TSumForm Form;
    std::uint64_t PartSize;
  } Forms[] = {
      {TSumForm::Base64, 0},
      {TSumForm::Hex, 0},
      {TSumForm::ETag, 1ull << 30}, // one part: read as a stream
      {TSumForm::ETag, 1000},       // parts read where they lie, in lanes
  };
  for (const std::size_t Size : Sizes) {
    {
      std::ofstream File(Name, std::ios::binary);
      std::uint32_t State = static_cast<std::uint32_t>(Size);
      for (std::size_t Index = 0; Index < Size; ++Index) {
        State = State * 1103515245u + 12345u;
        File.put(static_cast<char>(State >> 24));
      }
      ASSERT_TRUE(File.good());
    }
    for (const auto& Form : Forms) {
      SCOPED_TRACE(std::to_string(Size) + " bytes, part size " + std::to_string(Form.PartSize));
      TSumReader InTurn(Form.Form, Form.PartSize);
      TSumDigest Expected;
      bool Opened = false;
      ASSERT_EQ(InTurn.Digest(Name, Expected, Opened), 0);
      for (const std::uint64_t After : {std::uint64_t{0}, Midway}) {
        SCOPED_TRACE(After);
        TSumReader Ahead(Form.Form, Form.PartSize, After);
        // Twice: the ring made on the first use serves the second.
        for (int Round = 0; Round < 2; ++Round) {
          TSumDigest Digest;
          ASSERT_EQ(Ahead.Digest(Name, Digest, Opened), 0);
          EXPECT_EQ(Digest, Expected);
        }
      }
    }
  }
  std::remove(Name);
  for (const auto& File : {JobFiles[0], JobFiles[1]}) {
    {
      std::ofstream Out(File.Name, std::ios::binary);
      Out << File.Bytes;
      ASSERT_TRUE(Out.good());
    }
    TSumDigest Digest;
    bool Opened = false;
    TSumReader Ahead(TSumForm::Hex, 0, std::uint64_t{0});
    EXPECT_EQ(Ahead.Digest(File.Name, Digest, Opened), 0);
    EXPECT_EQ(HexOf(Digest.Bytes), File.Hex);
    std::remove(File.Name);
  }
}

} // namespace
} // namespace md5b64
