// SPDX-License-Identifier: MIT
// The Base64 forms: RFC 4648 vectors in every form, URL-safe and unpadded texts, wrapped
// lines, strict and forgiving decoding of tricky texts, the buffer forms and round trips, and
// where the one-call decoder and the classic TIdDecoderMIME decide differently.
#include "coders/Base64.h"
#include "coders/IdCoderMIME.h"

#include "ModuleStateGuard.h"
#include "Rfc4648Vectors.h"
#include "TestUtil.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef MD5B64_TEST_WITH_OPENSSL
#include <openssl/evp.h>
#endif

namespace md5b64 {
namespace {

using namespace std::string_view_literals;
constexpr TBase64Strictness Strict = TBase64Strictness::Strict;
constexpr TBase64Strictness Forgiving = TBase64Strictness::Forgiving;

std::span<const std::uint8_t> BytesOf(std::string_view Text) {
  return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

std::string TextOf(const std::vector<std::uint8_t>& Bytes) {
  return {Bytes.begin(), Bytes.end()};
}

std::string FormName(const TBase64Options& Form) {
  return std::string(Form.Alphabet == TBase64Alphabet::Url ? "url" : "standard") +
         (Form.Padding ? "" : " unpadded") +
         (Form.LineLength != 0 ? " lines of " + std::to_string(Form.LineLength) : "");
}

// The same bytes through every entry point of one form: the new string, the exact buffer,
// the non-throwing buffer form and back through both strictnesses.
void ExpectForm(std::string_view Bytes, const TBase64Options& Form, std::string_view Text) {
  SCOPED_TRACE(FormName(Form) + " of hex " + test::ToHex(Bytes));
  EXPECT_EQ(Base64Encode(Bytes, Form), Text);
  EXPECT_EQ(Base64EncodedSize(Bytes.size(), Form), Text.size());
  std::string Out(Text.size(), '#');
  EXPECT_EQ(Base64EncodeInto(BytesOf(Bytes), Out, Form), Text.size());
  EXPECT_EQ(Out, Text);
  EXPECT_EQ(TextOf(Base64Decode(Text, Form, Strict)), Bytes);
  EXPECT_EQ(TextOf(Base64Decode(Text, Form, Forgiving)), Bytes);
  std::vector<std::uint8_t> Exact(Bytes.size());
  const TCodingResult Result = TryBase64DecodeInto(Text, Exact, Form);
  EXPECT_TRUE(Result.Ok()) << CodingErrorName(Result.Error) << " at " << Result.Position;
  EXPECT_EQ(Result.Size, Bytes.size());
  EXPECT_EQ(TextOf(Exact), Bytes);
}

TEST(Base64FormsTest, Rfc4648VectorsInEveryForm) {
  for (const test::TRfc4648Vector& Row : test::Rfc4648Vectors) {
    ExpectForm(Row.Bytes, Base64Standard, Row.Encoded);
    ExpectForm(Row.Bytes, Base64Url, Row.Encoded);
    ExpectForm(Row.Bytes, Base64StandardUnpadded, Row.Unpadded);
    ExpectForm(Row.Bytes, Base64UrlUnpadded, Row.Unpadded);
    ExpectForm(Row.Bytes, Base64Mime, Row.Encoded);
  }
}

// Bytes whose 6-bit values reach 62 and 63, from Python 3: base64.b64encode,
// base64.urlsafe_b64encode, and both with .rstrip(b"=").
struct TAlphabetRow {
  std::string_view Hex, Standard, Url, StandardUnpadded, UrlUnpadded;
};
constexpr TAlphabetRow AlphabetRows[] = {
    {"fb", "+w==", "-w==", "+w", "-w"},
    {"ffff", "//8=", "__8=", "//8", "__8"},
    {"fbefbe", "++++", "----", "++++", "----"},
    {"03effff9", "A+//+Q==", "A-__-Q==", "A+//+Q", "A-__-Q"},
    {"fffefdfcfb", "//79/Ps=", "__79_Ps=", "//79/Ps", "__79_Ps"},
    {"f8f9fafbfcfdfeff", "+Pn6+/z9/v8=", "-Pn6-_z9_v8=", "+Pn6+/z9/v8", "-Pn6-_z9_v8"},
};

TEST(Base64FormsTest, UrlSafeAndUnpaddedAgreeWithPython) {
  for (const TAlphabetRow& Row : AlphabetRows) {
    const std::string Bytes = test::FromHex(Row.Hex);
    ExpectForm(Bytes, Base64Standard, Row.Standard);
    ExpectForm(Bytes, Base64Url, Row.Url);
    ExpectForm(Bytes, Base64StandardUnpadded, Row.StandardUnpadded);
    ExpectForm(Bytes, Base64UrlUnpadded, Row.UrlUnpadded);
  }
}

// Bytes (7 i + 3) mod 256 for i = 0, 1, ...: long enough to wrap, and every value differs
// from its neighbours.
std::string Pattern(std::size_t Size) {
  std::string Bytes;
  for (std::size_t I = 0; I < Size; ++I)
    Bytes.push_back(static_cast<char>((7 * I + 3) & 255));
  return Bytes;
}

// From Python 3: base64.encodebytes(Pattern(n)) with each "\n" made "\r\n" and the last line
// break taken off; for 10 columns, base64.b64encode(Pattern(n)) cut every 10 characters and
// joined with "\r\n".
struct TWrapRow {
  std::size_t Size;
  std::size_t LineLength;
  std::string_view Text;
};
constexpr TWrapRow WrapRows[] = {
    {57, 76, "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSL"},
    {58, 76,
     "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSL\r\n"
     "kg=="},
    {114, 76,
     "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSL\r\n"
     "kpmgp661vMPK0djf5u30+wIJEBceJSwzOkFIT1ZdZGtyeYCHjpWco6qxuL/GzdTb4unw9/4FDBMa"},
    {115, 76,
     "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dzj6vH4/wYNFBsiKTA3PkVMU1phaG92fYSL\r\n"
     "kpmgp661vMPK0djf5u30+wIJEBceJSwzOkFIT1ZdZGtyeYCHjpWco6qxuL/GzdTb4unw9/4FDBMa\r\n"
     "IQ=="},
    {7, 10, "AwoRGB8mLQ\r\n=="},
    {8, 10, "AwoRGB8mLT\r\nQ="},
    {20, 10, "AwoRGB8mLT\r\nQ7QklQV15l\r\nbHN6gYg="},
};

TEST(Base64FormsTest, WrappedLinesAgreeWithPython) {
  for (const TWrapRow& Row : WrapRows)
    ExpectForm(Pattern(Row.Size), TBase64Options{TBase64Alphabet::Standard, true, Row.LineLength},
               Row.Text);
}

// Texts decoded in one form and strictness: the bytes (hex, from Python's base64.b64decode
// of the text with the whitespace taken out and the padding completed), or the error and the
// offset where it stands (the text's end for a truncated text).
struct TDecodeRow {
  std::string_view Text;
  TBase64Options Form;
  TBase64Strictness Strictness;
  struct {
    TCodingError Error;
    std::size_t Position;
    std::string_view Hex;
  } Expected;
};
const TDecodeRow TrickyTexts[] = {
    {"Z"sv, Base64Standard, Strict, {TCodingError::Truncated, 1, ""}},
    {"Z"sv, Base64Standard, Forgiving, {TCodingError::Truncated, 1, ""}},
    {"Zg"sv, Base64Standard, Strict, {TCodingError::Truncated, 2, ""}},
    {"Zg"sv, Base64Standard, Forgiving, {TCodingError::None, 0, "66"}},
    {"Zg"sv, Base64StandardUnpadded, Strict, {TCodingError::None, 0, "66"}},
    {"Zg="sv, Base64Standard, Strict, {TCodingError::Truncated, 3, ""}},
    {"Zg="sv, Base64Standard, Forgiving, {TCodingError::Truncated, 3, ""}},
    {"Zg="sv, Base64StandardUnpadded, Strict, {TCodingError::MisplacedPad, 2, ""}},
    {"Zg=="sv, Base64Standard, Strict, {TCodingError::None, 0, "66"}},
    {"Zg=="sv, Base64StandardUnpadded, Strict, {TCodingError::MisplacedPad, 2, ""}},
    {"Zm9vY"sv, Base64Standard, Strict, {TCodingError::Truncated, 5, ""}},
    {"Zm9vY"sv, Base64Standard, Forgiving, {TCodingError::Truncated, 5, ""}},
    {"Zm9vY"sv, Base64StandardUnpadded, Strict, {TCodingError::Truncated, 5, ""}},
    {"Zm9vYg"sv, Base64Standard, Strict, {TCodingError::Truncated, 6, ""}},
    {"Zm9vYg"sv, Base64Standard, Forgiving, {TCodingError::None, 0, "666f6f62"}},
    {"Zm9vYg"sv, Base64StandardUnpadded, Strict, {TCodingError::None, 0, "666f6f62"}},
    {"Zm9vYmE"sv, Base64Standard, Strict, {TCodingError::Truncated, 7, ""}},
    {"Zm9vYmE"sv, Base64Standard, Forgiving, {TCodingError::None, 0, "666f6f6261"}},
    {"Zm9vYmE"sv, Base64UrlUnpadded, Strict, {TCodingError::None, 0, "666f6f6261"}},
    {" Zg=="sv, Base64Standard, Strict, {TCodingError::InvalidCharacter, 0, ""}},
    {" Zg=="sv, Base64Standard, Forgiving, {TCodingError::None, 0, "66"}},
    {"Zg== "sv, Base64Standard, Strict, {TCodingError::InvalidCharacter, 4, ""}},
    {"Zg== "sv, Base64Standard, Forgiving, {TCodingError::None, 0, "66"}},
    {"Z g = ="sv, Base64Standard, Strict, {TCodingError::InvalidCharacter, 1, ""}},
    {"Z g = ="sv, Base64Standard, Forgiving, {TCodingError::None, 0, "66"}},
    {"Zm9v\x0d"
     "\x0a"
     "YmFy"sv,
     Base64Standard,
     Strict,
     {TCodingError::InvalidCharacter, 4, ""}},
    {"Zm9v\x0d"
     "\x0a"
     "YmFy"sv,
     Base64Standard,
     Forgiving,
     {TCodingError::None, 0, "666f6f626172"}},
    {"Zm9v\x0d"
     "\x0a"
     "YmFy"sv,
     Base64Mime,
     Strict,
     {TCodingError::MisplacedLineBreak, 4, ""}},
    {"Zm9v\x0d"
     "\x0a"
     "YmFy"sv,
     Base64Mime,
     Forgiving,
     {TCodingError::None, 0, "666f6f626172"}},
    {"\x09"
     "Zm9v\x0c"
     "Ym\x0a"
     "Fy\x0d"
     ""sv,
     Base64Standard,
     Forgiving,
     {TCodingError::None, 0, "666f6f626172"}},
    {"Zm9v\x0b"
     "YmFy"sv,
     Base64Standard,
     Forgiving,
     {TCodingError::InvalidCharacter, 4, ""}},
    {"\x0d"
     "\x0a"
     "  "sv,
     Base64Standard,
     Forgiving,
     {TCodingError::None, 0, ""}},
    {"\x0d"
     "\x0a"
     ""sv,
     Base64Standard,
     Strict,
     {TCodingError::InvalidCharacter, 0, ""}},
    {"="sv, Base64Standard, Strict, {TCodingError::MisplacedPad, 0, ""}},
    {"="sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 0, ""}},
    {"===="sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 0, ""}},
    {"Z==="sv, Base64Standard, Strict, {TCodingError::MisplacedPad, 1, ""}},
    {"Zg==="sv, Base64Standard, Strict, {TCodingError::MisplacedPad, 4, ""}},
    {"Zg==="sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 4, ""}},
    {"Zm8=="sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 4, ""}},
    {"Zm9v="sv, Base64Standard, Strict, {TCodingError::MisplacedPad, 4, ""}},
    {"Zm9v="sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 4, ""}},
    {"Zg==Zm9v"sv, Base64Standard, Strict, {TCodingError::MisplacedPad, 4, ""}},
    {"Zg==Zm9v"sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 4, ""}},
    {"Zm=9v"sv, Base64Standard, Forgiving, {TCodingError::MisplacedPad, 3, ""}},
    {"Zg=\x0a"
     "="sv,
     Base64Standard,
     Forgiving,
     {TCodingError::None, 0, "66"}},
    {"Zg=\x0a"
     "="sv,
     Base64Standard,
     Strict,
     {TCodingError::InvalidCharacter, 3, ""}},
    {"Zm8= \x0a"
     ""sv,
     Base64Standard,
     Forgiving,
     {TCodingError::None, 0, "666f"}},
    {"Zm9="sv, Base64Standard, Strict, {TCodingError::NonCanonical, 2, ""}},
    {"Zm9="sv, Base64Standard, Forgiving, {TCodingError::None, 0, "666f"}},
    {"Zh=="sv, Base64Standard, Strict, {TCodingError::NonCanonical, 1, ""}},
    {"Zh=="sv, Base64Standard, Forgiving, {TCodingError::None, 0, "66"}},
    {"Zm9vYh=="sv, Base64Standard, Strict, {TCodingError::NonCanonical, 5, ""}},
    {"Zh"sv, Base64StandardUnpadded, Strict, {TCodingError::NonCanonical, 1, ""}},
    {"Zm9vYmF"sv, Base64UrlUnpadded, Strict, {TCodingError::NonCanonical, 6, ""}},
    {"-w=="sv, Base64Standard, Strict, {TCodingError::InvalidCharacter, 0, ""}},
    {"-w=="sv, Base64Standard, Forgiving, {TCodingError::InvalidCharacter, 0, ""}},
    {"-w=="sv, Base64Url, Strict, {TCodingError::None, 0, "fb"}},
    {"+w=="sv, Base64Url, Strict, {TCodingError::InvalidCharacter, 0, ""}},
    {"+w=="sv, Base64Url, Forgiving, {TCodingError::InvalidCharacter, 0, ""}},
    {"__8"sv, Base64UrlUnpadded, Strict, {TCodingError::None, 0, "ffff"}},
    {"__8"sv, Base64Url, Forgiving, {TCodingError::None, 0, "ffff"}},
    {"__8"sv, Base64Standard, Forgiving, {TCodingError::InvalidCharacter, 0, ""}},
    {"//8="sv, Base64Url, Strict, {TCodingError::InvalidCharacter, 0, ""}},
    {"Zm9v!"sv, Base64Standard, Strict, {TCodingError::InvalidCharacter, 4, ""}},
    {"Zm9v!"sv, Base64Standard, Forgiving, {TCodingError::InvalidCharacter, 4, ""}},
    {"Zm\x80"
     "v"sv,
     Base64Standard,
     Forgiving,
     {TCodingError::InvalidCharacter, 2, ""}},
    {"Zm\x00"
     "v"sv,
     Base64Standard,
     Strict,
     {TCodingError::InvalidCharacter, 2, ""}},
    {"Zm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFy#m9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFy"sv,
     Base64Standard,
     Strict,
     {TCodingError::InvalidCharacter, 32, ""}},
    {"Zm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9v YmFy"sv,
     Base64Standard,
     Forgiving,
     {TCodingError::None, 0,
      "666f6f626172666f6f626172666f6f626172666f6f626172666f6f626172666f6f626172666f6f626172666f6f62"
      "6172666f6f626172666f6f626172"}},
    {""sv, Base64Standard, Strict, {TCodingError::None, 0, ""}},
    {""sv, Base64Mime, Strict, {TCodingError::None, 0, ""}},
    {""sv, Base64Standard, Forgiving, {TCodingError::None, 0, ""}},
};

TEST(Base64FormsTest, TrickyTextsDecodeToTheirBytesOrTheirFault) {
  for (const TDecodeRow& Row : TrickyTexts) {
    SCOPED_TRACE(testing::Message() << '"' << Row.Text << "\" " << FormName(Row.Form)
                                    << (Row.Strictness == Strict ? " strict" : " forgiving"));
    std::vector<std::uint8_t> Bytes{1, 2, 3};
    const TCodingResult Result = TryBase64Decode(Row.Text, Bytes, Row.Form, Row.Strictness);
    EXPECT_EQ(CodingErrorName(Result.Error), std::string(CodingErrorName(Row.Expected.Error)));
    if (Row.Expected.Error == TCodingError::None) {
      EXPECT_EQ(test::ToHex(TextOf(Bytes)), Row.Expected.Hex);
      EXPECT_EQ(Result.Size, Bytes.size());
      continue;
    }
    EXPECT_EQ(Result.Position, Row.Expected.Position);
    EXPECT_TRUE(Bytes.empty());
    // The throwing form raises the same fault, and the buffer form finds it too.
    try {
      Base64Decode(Row.Text, Row.Form, Row.Strictness);
      ADD_FAILURE() << "no exception";
    } catch (const EIdCodingError& Error) {
      EXPECT_EQ(Error.Kind(), Row.Expected.Error);
      EXPECT_EQ(Error.Position(), Row.Expected.Position);
      EXPECT_NE(Error.Message().find("position " + std::to_string(Row.Expected.Position)),
                std::string::npos)
          << Error.Message();
    }
    std::vector<std::uint8_t> Room(Base64DecodedMaxSize(Row.Text.size()));
    const TCodingResult InBuffer = TryBase64DecodeInto(Row.Text, Room, Row.Form, Row.Strictness);
    EXPECT_EQ(InBuffer.Error, Row.Expected.Error);
    EXPECT_EQ(InBuffer.Position, Row.Expected.Position);
  }
}

// The texts on which the two Base64 decoders part ways, one row per rule (docs/ARCHITECTURE.md
// lists the rules). An outcome is "=<hex>" for the bytes, otherwise the classic decoder's
// "<class>: <message>" or the one-call decoder's "<kind> at <0-based position>". The
// one-call verdicts agree with Python 3.11's binascii.a2b_base64(strict_mode=True) where it
// rejects ("Excess data after padding", "Leading padding not allowed", "Only base64 data is
// allowed", "Incorrect padding", "Discontinuous padding not allowed"); Python takes "Zm9=" as
// "fo", as the classic and forgiving decoders do, and the strict one refuses it as RFC 4648,
// section 3.5 allows. The classic decoder decodes group by group: each padded group yields
// the bytes it carries, and its messages count from 1.
struct TDoorsRow {
  std::string_view Text;
  std::string_view Classic;
  std::string_view Strict;
  std::string_view Forgiving;
};
const TDoorsRow DoorsRows[] = {
    // Data after a padded group.
    {"Zm8=Zm9v"sv, "=666f666f6f", "misplaced pad at 4", "misplaced pad at 4"},
    // Bits after the last whole byte that are not zero.
    {"Zm9="sv, "=666f", "non-canonical text at 2", "=666f"},
    // Positions: the classic message counts from 1, the one-call position from 0.
    {"Zm9!"sv, "EIdException: Character with code 33 at position 4 is not in the coding alphabet.",
     "invalid character at 3", "invalid character at 3"},
    // A pad not followed by another: the classic decoder names the pad, the one-call one the
    // character after it, so both say 3 of different characters.
    {"Zg=A"sv, "EIdException: Pad character at position 3 is not followed by another pad.",
     "misplaced pad at 3", "misplaced pad at 3"},
    // A pad in the first or second place of a group.
    {"=m9v"sv, "EIdException: Character with code 61 at position 1 is not in the coding alphabet.",
     "misplaced pad at 0", "misplaced pad at 0"},
    // A text that ends inside a group.
    {"Zg"sv, "ERangeError: Range check error", "truncated text at 2", "=66"},
    // A byte above 127.
    {"Zm\x80v"sv, "ERangeError: Range check error", "invalid character at 2",
     "invalid character at 2"},
    // Whitespace.
    {"Zm 9"sv, "EIdException: Character with code 32 at position 3 is not in the coding alphabet.",
     "invalid character at 2", "=666f"},
};

// Appended rather than "=" + text, which g++ 12 at -O3 warns about (-Wrestrict) wrongly.
std::string BytesOutcome(std::string_view Bytes) {
  std::string Outcome = "=";
  Outcome += test::ToHex(Bytes);
  return Outcome;
}

std::string ClassicOutcome(std::string_view Text) {
  TIdDecoderMIME Decoder;
  try {
    return BytesOutcome(Decoder.DecodeText(Text));
  } catch (const Exception& Error) {
    return std::string(Error.ClassName()) + ": " + Error.Message();
  }
}

std::string OneCallOutcome(std::string_view Text, TBase64Strictness Strictness) {
  std::vector<std::uint8_t> Bytes;
  const TCodingResult Result = TryBase64Decode(Text, Bytes, Base64Standard, Strictness);
  if (Result.Ok())
    return BytesOutcome(TextOf(Bytes));
  return std::string(CodingErrorName(Result.Error)) + " at " + std::to_string(Result.Position);
}

TEST(Base64FormsTest, ClassicAndOneCallDecodersDifferByTheDocumentedRules) {
  const test::TStartedCodingModules Modules;
  for (const TDoorsRow& Row : DoorsRows) {
    SCOPED_TRACE(testing::PrintToString(std::string(Row.Text)));
    EXPECT_EQ(ClassicOutcome(Row.Text), Row.Classic);
    EXPECT_EQ(OneCallOutcome(Row.Text, Strict), Row.Strict);
    EXPECT_EQ(OneCallOutcome(Row.Text, Forgiving), Row.Forgiving);
  }
}

// Strict wrapped text: CR LF exactly after every full line and nowhere else.
TEST(Base64FormsTest, StrictWrappedFormsWantTheirLineBreaksExactly) {
  const std::string Line(76, 'A');
  struct {
    std::string Text;
    std::size_t Position;
  } const Faults[] = {
      {Line + "\r\n", 76},         // a break after the last line
      {Line + "AAAA", 76},         // a line too long
      {Line + "\rAAAA", 77},       // CR without LF
      {Line + "\r", 76},           // half a break after the last line
      {Line + "\nAAAA", 76},       // LF alone
      {Line + "\r\n\r\nAAAA", 78}, // an empty line
      {"AAAA\r\n" + Line, 4},      // a break before the line is full
      {Line + "\r\nAA\r\nAA", 80}, // a break in the last line
  };
  for (const auto& Fault : Faults) {
    SCOPED_TRACE(test::ToHex(Fault.Text.substr(72)));
    std::vector<std::uint8_t> Bytes;
    const TCodingResult Result = TryBase64Decode(Fault.Text, Bytes, Base64Mime, Strict);
    EXPECT_EQ(Result.Error, TCodingError::MisplacedLineBreak);
    EXPECT_EQ(Result.Position, Fault.Position);
    EXPECT_TRUE(TryBase64Decode(Fault.Text, Bytes, Base64Mime, Forgiving).Ok());
  }
  // Pads count as characters of the line, and the line length need not be whole groups.
  const TBase64Options Ten{TBase64Alphabet::Standard, true, 10};
  EXPECT_EQ(TextOf(Base64Decode("AwoRGB8mLT\r\nQ=", Ten)), Pattern(8));
  std::vector<std::uint8_t> Bytes;
  EXPECT_EQ(TryBase64Decode("AwoRGB8mL\r\nTQ=", Bytes, Ten).Error,
            TCodingError::MisplacedLineBreak);
  EXPECT_EQ(TryBase64Decode("AwoRGB8mLT\r\nQ", Bytes, Ten).Error, TCodingError::Truncated);
}

TEST(Base64FormsTest, BuffersTooSmallAreReportedWithTheSizeNeeded) {
  const std::string Bytes = Pattern(58);
  const std::size_t Needed = Base64EncodedSize(Bytes.size(), Base64Mime); // 78 + 4
  ASSERT_EQ(Needed, 82U);
  std::string Out(Needed - 1, '#');
  const TCodingResult Encoded = TryBase64EncodeInto(BytesOf(Bytes), Out, Base64Mime);
  EXPECT_EQ(Encoded.Error, TCodingError::BufferTooSmall);
  EXPECT_EQ(Encoded.Position, Needed);
  EXPECT_EQ(Out, std::string(Needed - 1, '#')) << "nothing is written";
  try {
    Base64EncodeInto(BytesOf(Bytes), Out, Base64Mime);
    ADD_FAILURE() << "no exception";
  } catch (const EIdCodingError& Error) {
    EXPECT_EQ(Error.Kind(), TCodingError::BufferTooSmall);
    EXPECT_EQ(Error.Position(), Needed);
  }

  // Decoding: a buffer below the largest size that still holds the bytes is enough, and one
  // byte short is told with the size needed, for text through the bulk path and not.
  for (const TBase64Options& Form : {Base64Standard, Base64Mime}) {
    const std::string Text = Base64Encode(Bytes, Form);
    for (const std::string_view Shown : {std::string_view(Text), "  "sv}) {
      const std::string Spaced = Shown == "  " ? " " + Text + " " : Text;
      const TBase64Strictness How = Shown == "  " ? Forgiving : Strict;
      SCOPED_TRACE(Spaced);
      std::vector<std::uint8_t> Room(Bytes.size());
      ASSERT_LT(Room.size(), Base64DecodedMaxSize(Spaced.size()));
      EXPECT_EQ(Base64DecodeInto(Spaced, Room, Form, How), Bytes.size());
      EXPECT_EQ(TextOf(Room), Bytes);
      Room.pop_back();
      const TCodingResult Short = TryBase64DecodeInto(Spaced, Room, Form, How);
      EXPECT_EQ(Short.Error, TCodingError::BufferTooSmall);
      EXPECT_EQ(Short.Position, Bytes.size());
    }
  }
  // A fault of the text is told before the buffer's size.
  std::uint8_t One[1];
  EXPECT_EQ(TryBase64DecodeInto("Zm9vYmFy!", One).Error, TCodingError::InvalidCharacter);
  EXPECT_EQ(TryBase64DecodeInto("Zm9vYmFy!", {}).Position, 8U);
}

TEST(Base64FormsTest, SizesAtTheLimits) {
  constexpr std::size_t Max = std::numeric_limits<std::size_t>::max();
  EXPECT_THROW(Base64EncodedSize(Max), std::length_error);
  EXPECT_THROW(Base64EncodedSize(Max / 4 * 3, Base64Mime), std::length_error);
  EXPECT_EQ(Base64EncodedSize(Max / 4 * 3, Base64StandardUnpadded), Max / 4 * 4);
  // One byte more: two characters still fit, a padded group of four does not.
  EXPECT_EQ(Base64EncodedSize(Max / 4 * 3 + 1, Base64StandardUnpadded), Max / 4 * 4 + 2);
  EXPECT_THROW(Base64EncodedSize(Max / 4 * 3 + 1, Base64Standard), std::length_error);
  // Four characters make three bytes, three make two, two make one, one makes none.
  EXPECT_EQ(Base64DecodedMaxSize(0), 0U);
  EXPECT_EQ(Base64DecodedMaxSize(1), 0U);
  EXPECT_EQ(Base64DecodedMaxSize(2), 1U);
  EXPECT_EQ(Base64DecodedMaxSize(3), 2U);
  EXPECT_EQ(Base64DecodedMaxSize(4), 3U);
  EXPECT_EQ(Base64DecodedMaxSize(Max), Max / 4 * 3 + 2);
  // Lines of one character.
  EXPECT_EQ(Base64Encode("f", TBase64Options{TBase64Alphabet::Standard, true, 1}),
            "Z\r\ng\r\n=\r\n=");
}

// Random bytes of random lengths: every form gives back the bytes, through the new string
// and the buffer, strictly and forgivingly, and in the forgiving case with whitespace put in.
TEST(Base64FormsTest, RandomBytesRoundTripInEveryForm) {
  std::mt19937 Random(20261211);
  const TBase64Options Forms[] = {Base64Standard,
                                  Base64StandardUnpadded,
                                  Base64Url,
                                  Base64UrlUnpadded,
                                  Base64Mime,
                                  {TBase64Alphabet::Url, false, 7},
                                  {TBase64Alphabet::Standard, true, 64},
                                  {TBase64Alphabet::Standard, false, 3}};
  for (int Round = 0; Round < 200; ++Round) {
    const std::size_t Size = Round < 100 ? Random() % 40 : Random() % 3000;
    std::vector<std::uint8_t> Bytes(Size);
    for (auto& Byte : Bytes)
      Byte = static_cast<std::uint8_t>(Random());
    for (const TBase64Options& Form : Forms) {
      SCOPED_TRACE(FormName(Form) + ", " + std::to_string(Size) + " bytes");
      const std::string Text = Base64Encode(Bytes, Form);
      ASSERT_EQ(Text.size(), Base64EncodedSize(Size, Form));
      EXPECT_EQ(Base64Decode(Text, Form, Strict), Bytes);
      EXPECT_EQ(Base64Decode(Text, Form, Forgiving), Bytes);
      std::string Spaced;
      for (const char C : Text) {
        if (Random() % 8 == 0)
          Spaced += " \t\r\n\f"[Random() % 5];
        Spaced += C;
      }
      EXPECT_EQ(Base64Decode(Spaced, Form, Forgiving), Bytes);
      std::vector<std::uint8_t> Out(Base64DecodedMaxSize(Text.size()), 0xAA);
      const std::size_t Written = Base64DecodeInto(Text, Out, Form);
      Out.resize(Written);
      EXPECT_EQ(Out, Bytes);
    }
  }
}

TEST(Base64FormsTest, AlphabetsHoldSixtyFourDifferentCharacters) {
  EXPECT_EQ(Base64AlphabetChars(TBase64Alphabet::Standard),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(Base64AlphabetChars(TBase64Alphabet::Url),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
}

#ifdef MD5B64_TEST_WITH_OPENSSL
// OpenSSL's one-line text of Bytes in Form's alphabet and padding (EVP_EncodeBlock writes the
// standard padded form; the URL-safe one differs in two characters, the unpadded one lacks
// the pads), cut every Form.LineLength characters and joined with CR LF.
std::string OpenSSLText(std::string_view Bytes, const TBase64Options& Form) {
  std::string Text(4 * ((Bytes.size() + 2) / 3) + 1, '\0');
  const int Size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(Text.data()),
                                   reinterpret_cast<const unsigned char*>(Bytes.data()),
                                   static_cast<int>(Bytes.size()));
  Text.resize(static_cast<std::size_t>(Size));
  std::string Line;
  for (const char C : Text) {
    if (C == '=' && !Form.Padding)
      continue;
    Line += Form.Alphabet == TBase64Alphabet::Url && C == '+'   ? '-'
            : Form.Alphabet == TBase64Alphabet::Url && C == '/' ? '_'
                                                                : C;
  }
  if (Form.LineLength == 0)
    return Line;
  std::string Wrapped;
  for (std::size_t At = 0; At < Line.size(); At += Form.LineLength)
    Wrapped += (At == 0 ? "" : "\r\n") + Line.substr(At, Form.LineLength);
  return Wrapped;
}

// Random bytes of Size.
std::string RandomBytes(std::mt19937& Random, std::size_t Size) {
  std::string Bytes(Size, '\0');
  for (char& Byte : Bytes)
    Byte = static_cast<char>(Random());
  return Bytes;
}

// Short inputs, a digest or a key, take their own path into a buffer: every length up to
// past where the bulk coder takes over, in the four one-line forms, with the bytes after the
// text left alone and a buffer one short refused with nothing written.
TEST(Base64FormsTest, ShortInputsIntoABufferAgreeWithOpenSSL) {
  std::mt19937 Random(1616);
  for (std::size_t Size = 0; Size <= 64; ++Size) {
    const std::string Bytes = RandomBytes(Random, Size);
    for (const TBase64Options& Form :
         {Base64Standard, Base64StandardUnpadded, Base64Url, Base64UrlUnpadded}) {
      SCOPED_TRACE(FormName(Form) + " of hex " + test::ToHex(Bytes));
      const std::string Expected = OpenSSLText(Bytes, Form);
      std::string Out(Expected.size() + 8, '#');
      EXPECT_EQ(Base64EncodeInto(BytesOf(Bytes), Out, Form), Expected.size());
      EXPECT_EQ(Out, Expected + "########");
      std::string Exact(Expected.size(), '#');
      const TCodingResult Result = TryBase64EncodeInto(BytesOf(Bytes), Exact, Form);
      EXPECT_TRUE(Result.Ok());
      EXPECT_EQ(Result.Size, Expected.size());
      EXPECT_EQ(Exact, Expected);
      if (Expected.empty())
        continue;
      std::string Short(Expected.size() - 1, '#');
      const TCodingResult Refused = TryBase64EncodeInto(BytesOf(Bytes), Short, Form);
      EXPECT_EQ(Refused.Error, TCodingError::BufferTooSmall);
      EXPECT_EQ(Refused.Position, Expected.size());
      try {
        Base64EncodeInto(BytesOf(Bytes), Short, Form);
        ADD_FAILURE() << "no exception";
      } catch (const EIdCodingError& Error) {
        EXPECT_EQ(Error.Kind(), TCodingError::BufferTooSmall);
        EXPECT_EQ(Error.Position(), Expected.size());
      }
      EXPECT_EQ(Short, std::string(Expected.size() - 1, '#')) << "nothing is written";
    }
  }
}

// Every line length from 1 to 80, with inputs that fill one to three lines exactly, fall a
// few bytes short or run a few over, in forms that change with the line length: the text,
// the exact buffer, and back in both strictnesses.
TEST(Base64FormsTest, WrappedEncodingAtEveryLineLengthAgreesWithOpenSSL) {
  std::mt19937 Random(2045);
  for (std::size_t Line = 1; Line <= 80; ++Line) {
    const TBase64Options Form{Line % 3 == 0 ? TBase64Alphabet::Url : TBase64Alphabet::Standard,
                              Line % 2 == 0, Line};
    for (std::size_t Lines = 1; Lines <= 3; ++Lines) {
      const std::size_t Full = Lines * Line * 3 / 4;
      for (std::size_t Size = Full < 4 ? 0 : Full - 4; Size <= Full + 4; ++Size) {
        const std::string Bytes = RandomBytes(Random, Size);
        SCOPED_TRACE(FormName(Form) + ", " + std::to_string(Size) + " bytes");
        const std::string Expected = OpenSSLText(Bytes, Form);
        ASSERT_EQ(Base64Encode(Bytes, Form), Expected);
        EXPECT_EQ(Base64EncodedSize(Size, Form), Expected.size());
        std::string Out(Expected.size() + 2, '#');
        EXPECT_EQ(Base64EncodeInto(BytesOf(Bytes), Out, Form), Expected.size());
        EXPECT_EQ(Out, Expected + "##");
        EXPECT_EQ(TextOf(Base64Decode(Expected, Form, Strict)), Bytes);
        EXPECT_EQ(TextOf(Base64Decode(Expected, Form, Forgiving)), Bytes);
      }
    }
  }
  // Long inputs, over the size of the pieces the encoder works in.
  for (const std::size_t Line : {4U, 10U, 64U, 76U, 77U}) {
    const TBase64Options Form{TBase64Alphabet::Standard, true, Line};
    for (const std::size_t Size : {3071U, 3072U, 3073U, 3074U, 3075U, 10000U}) {
      const std::string Bytes = RandomBytes(Random, Size);
      SCOPED_TRACE(FormName(Form) + ", " + std::to_string(Size) + " bytes");
      EXPECT_EQ(Base64Encode(Bytes, Form), OpenSSLText(Bytes, Form));
    }
  }
}

// Wrapped text with CR LF, LF alone, or both by turns: forgiving decoding in any form, and
// a fault set into a line is found at its place whichever way the lines end and whether the
// form's own line length matches.
TEST(Base64FormsTest, WrappedTextDecodesWithAnyLineBreaks) {
  std::mt19937 Random(4648);
  const std::string Bytes = RandomBytes(Random, 6000);
  const std::string Line = OpenSSLText(Bytes, Base64Standard);
  struct TLayout {
    std::size_t Length;
    std::string_view Breaks; // by turns
  } const Layouts[] = {{76, "\r\n"}, {64, "\n"}, {76, "\r\n|\n"}, {72, "\n|\r\n"}};
  for (const TLayout& Layout : Layouts) {
    std::vector<std::string> Breaks;
    for (std::size_t At = 0; At <= Layout.Breaks.size();) {
      const std::size_t Bar = std::min(Layout.Breaks.find('|', At), Layout.Breaks.size());
      Breaks.emplace_back(Layout.Breaks.substr(At, Bar - At));
      At = Bar + 1;
    }
    std::string Text;
    std::vector<std::size_t> Starts; // where each line starts in Text
    for (std::size_t At = 0, Count = 0; At < Line.size(); At += Layout.Length, ++Count) {
      if (At != 0)
        Text += Breaks[Count % Breaks.size()];
      Starts.push_back(Text.size());
      Text += Line.substr(At, Layout.Length);
    }
    SCOPED_TRACE(std::to_string(Layout.Length) + " " + test::ToHex(Layout.Breaks));
    for (const TBase64Options& Form : {Base64Standard, Base64Mime})
      EXPECT_EQ(TextOf(Base64Decode(Text, Form, Forgiving)), Bytes);
    // Strictly, only the form's own layout is good.
    std::vector<std::uint8_t> Out;
    const TCodingResult AsMime = TryBase64Decode(Text, Out, Base64Mime, Strict);
    if (Layout.Length == 76 && Breaks.size() == 1) {
      EXPECT_TRUE(AsMime.Ok());
    } else {
      EXPECT_EQ(AsMime.Error, TCodingError::MisplacedLineBreak);
      // The first break is not CR LF after 76 characters.
      const std::size_t FirstOdd = std::min<std::size_t>(Layout.Length, 76);
      EXPECT_EQ(AsMime.Position, FirstOdd);
    }
    // Faults in the first, a middle and the last line, at their start, middle and end.
    for (const std::size_t LineNo : {std::size_t{0}, Starts.size() / 2, Starts.size() - 2}) {
      for (const std::size_t Column :
           {std::size_t{0}, std::size_t{37}, std::size_t{38}, Layout.Length - 1}) {
        const std::size_t At = Starts[LineNo] + Column;
        for (const char Fault : {'!', '='}) {
          std::string Bad = Text;
          Bad[At] = Fault;
          const TCodingError Kind =
              Fault == '!' ? TCodingError::InvalidCharacter : TCodingError::MisplacedPad;
          // A pad after two or three characters of a group may end it: the fault is then
          // the next character, on the next line where the pad ends one.
          const std::size_t Expected = Fault == '!' || Column % 4 < 2 ? At
                                       : Column + 1 == Layout.Length  ? Starts[LineNo + 1]
                                                                      : At + 1;
          SCOPED_TRACE("fault " + std::string(1, Fault) + " at " + std::to_string(At));
          for (const TBase64Options& Form : {Base64Standard, Base64Mime}) {
            const TCodingResult Result = TryBase64Decode(Bad, Out, Form, Forgiving);
            EXPECT_EQ(Result.Error, Kind);
            EXPECT_EQ(Result.Position, Expected);
          }
        }
      }
    }
  }
}
#endif

} // namespace
} // namespace md5b64
