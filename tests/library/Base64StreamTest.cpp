// SPDX-License-Identifier: MIT
// The streaming Base64 coders against the one-call functions on the whole text: the same
// text, the same bytes, the same error kind and position, for every form and strictness and
// every point at which the input is cut in two (and a byte at a time); and RFC 4648's
// vectors, section 10, as the independent values.
#include "coders/Base64Stream.h"
#include "Rfc4648Vectors.h"
#include "coders/Base64.h"
#include "coders/IdErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

// What a decoding gives: the bytes, or the error's kind and position.
struct TOutcome {
  TCodingError Error = TCodingError::None;
  std::size_t Position = 0;
  std::string Bytes;
  bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TOutcome& Outcome) {
  if (Outcome.Error == TCodingError::None)
    return Out << "bytes \"" << Outcome.Bytes << '"';
  return Out << CodingErrorName(Outcome.Error) << " at " << Outcome.Position;
}

TOutcome OneCall(std::string_view Text, const TBase64Options& Form, TBase64Strictness Strictness) {
  std::vector<std::uint8_t> Bytes;
  const TCodingResult Result = TryBase64Decode(Text, Bytes, Form, Strictness);
  if (!Result)
    return TOutcome{Result.Error, Result.Position, {}};
  return TOutcome{TCodingError::None, 0, std::string(Bytes.begin(), Bytes.end())};
}

// Decodes Text fed in the pieces that end at Cuts (the last at Text's end).
TOutcome Streamed(std::string_view Text, const std::vector<std::size_t>& Cuts,
                  const TBase64Options& Form, TBase64Strictness Strictness) {
  TBase64StreamDecoder Decoder(Form, Strictness);
  std::string Bytes;
  try {
    std::size_t From = 0;
    for (const std::size_t To : Cuts) {
      Decoder.Update(Text.substr(From, To - From), Bytes);
      From = To;
    }
    Decoder.Finish(Bytes);
  } catch (const EIdCodingError& Error) {
    return TOutcome{Error.Kind(), Error.Position(), {}};
  }
  return TOutcome{TCodingError::None, 0, Bytes};
}

std::vector<std::vector<std::size_t>> EveryCut(std::size_t Size) {
  std::vector<std::vector<std::size_t>> All;
  for (std::size_t Cut = 0; Cut <= Size; ++Cut)
    All.push_back({Cut, Size});
  std::vector<std::size_t> Bytes;
  for (std::size_t At = 1; At <= Size; ++At)
    Bytes.push_back(At);
  All.push_back(Bytes);
  return All;
}

struct TDecodeCase {
  TBase64Options Form;
  TBase64Strictness Strictness;
  std::string_view Text;
};

constexpr auto Strict = TBase64Strictness::Strict;
constexpr auto Forgiving = TBase64Strictness::Forgiving;
constexpr TBase64Options Lines5{TBase64Alphabet::Standard, true, 5};
constexpr TBase64Options Lines8{TBase64Alphabet::Standard, false, 8};

// Good texts and each kind of fault, early, late and across the places a stream is cut.
const TDecodeCase DecodeCases[] = {
    {Base64Standard, Strict, ""},
    {Base64Standard, Strict, "Zm9vYmFy"},
    {Base64Standard, Strict, "Zm9vYmE="},
    {Base64Standard, Strict, "Zm9vYg=="},
    {Base64Standard, Strict, "Zm9vYg"},       // pads missing
    {Base64Standard, Strict, "Zm9vYh=="},     // bits after the last byte
    {Base64Standard, Strict, "Zm9v!mFy"},     // a character outside the alphabet
    {Base64Standard, Strict, "Zm9=YmFy"},     // a pad in the middle
    {Base64Standard, Strict, "Zm8=Zm8="},     // a padded group before another
    {Base64Standard, Strict, "Zm9vYmFy\r\n"}, // a break in a form without lines
    {Base64Standard, Strict, "Zm9vYmFyZ"},    // a lone last character
    {Base64Url, Strict, "-_8_"},
    {Base64Url, Strict, "+/8/"}, // the other alphabet
    {Base64StandardUnpadded, Strict, "Zm9vYg"},
    {Base64StandardUnpadded, Strict, "Zm9vYg=="}, // pads the form does not write
    {Base64Mime, Strict,
     "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4\r\neHh4"},
    {Base64Mime, Strict,
     "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4\r\n"},
    {Base64Mime, Strict,
     "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4"},
    {Lines5, Strict, "Zm9vY\r\nmFyZm\r\n9vYmF\r\nyZm9v\r\nYmFy"},
    {Lines5, Strict, "Zm9vY\r\nmFyZm\r\n9vYmF\r\nyZm9v\r\nYmE="},
    {Lines5, Strict, "Zm9vY\r\nmFyZm\r\n9vYmF\nyZm9v\r\nYmFy"},   // LF alone
    {Lines5, Strict, "Zm9vY\r\nmFyZm\r\n9vYmFy\r\nZm9v\r\nYmFy"}, // a line too long
    {Lines5, Strict, "Zm9vY\r\nmFyZm\r\n9vYmF\r\nyZm9v\r\nYm=="},
    {Lines8, Strict, "Zm9vYmFy\r\nZm9vYmFy\r\nZg"},
    {Lines8, Strict, "Zm9vYmFy\r\nZm9vYmFy\r\n"},
    {Base64Standard, Forgiving, " Zm9v\r\nYmFy "},
    {Base64Standard, Forgiving, "Zm9vYg"},
    {Base64Standard, Forgiving, "Zm 9v Ym E= \t"},
    {Base64Standard, Forgiving, "Zm9vYmE= x"}, // data after the pads
    {Base64Standard, Forgiving, "Zm9vY"},      // a lone last character
    {Base64Standard, Forgiving, "Zm9vYmFy Zm9v\x80"},
    {Base64Standard, Forgiving, "Zm9vYmFy=Zm9v"},
    {Base64Url, Forgiving, "Zm9v_-8 A"},
    {Base64Mime, Forgiving, "Zm9v\r\n\r\nYmFy\r\n"},
};

TEST(Base64StreamTest, DecodesAsTheOneCallFormAtEveryCut) {
  for (const TDecodeCase& Case : DecodeCases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << Case.Text << "\" line length " << Case.Form.LineLength << " padding "
                 << Case.Form.Padding << (Case.Strictness == Strict ? " strict" : " forgiving"));
    const TOutcome Expected = OneCall(Case.Text, Case.Form, Case.Strictness);
    for (const std::vector<std::size_t>& Cuts : EveryCut(Case.Text.size()))
      ASSERT_EQ(Streamed(Case.Text, Cuts, Case.Form, Case.Strictness), Expected)
          << "first cut at " << Cuts.front() << " of " << Cuts.size();
  }
}

// The table above holds faults of every kind: the comparison is not between two successes.
TEST(Base64StreamTest, TheCasesCoverEveryFaultKind) {
  std::vector<TCodingError> Seen;
  for (const TDecodeCase& Case : DecodeCases)
    Seen.push_back(OneCall(Case.Text, Case.Form, Case.Strictness).Error);
  for (const TCodingError Kind :
       {TCodingError::None, TCodingError::InvalidCharacter, TCodingError::Truncated,
        TCodingError::MisplacedPad, TCodingError::NonCanonical, TCodingError::MisplacedLineBreak})
    EXPECT_NE(std::find(Seen.begin(), Seen.end(), Kind), Seen.end()) << CodingErrorName(Kind);
}

// A fault near the start of a long stream is raised by an Update soon after it, not held
// with all the text after it until Finish; text after the pads that cannot settle a fault
// (whitespace, in the forgiving form) is still held and decoded as the one-call form does.
TEST(Base64StreamTest, AFaultEarlyInALongStreamIsRaisedBeforeItsEnd) {
  constexpr std::size_t Piece = 4096;
  const std::string Groups(1 << 20, 'A');
  const std::string Spaces(1 << 20, ' ');
  struct TLongCase {
    TBase64Options Form;
    TBase64Strictness Strictness;
    std::string Text;
    bool Raised; // whether a fault is raised before Finish
  };
  const TLongCase Cases[] = {
      {Base64Standard, Strict, "Zm9v!" + Groups, true},
      {Base64Standard, Strict, "Zm8=" + Groups, true},
      {Base64Standard, Forgiving, "Zm9v\x80" + Groups, true},
      {Base64Standard, Forgiving, "Zm8=" + Groups, true},
      {Base64Mime, Strict, "Zm9v\r\n" + Groups, true},
      {Base64Standard, Forgiving, "Zm8=" + Spaces, false},
      {Base64Standard, Forgiving, "Zm8" + Spaces, false}, // the end decides: a group cut short
  };
  for (const TLongCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << '"' << Case.Text.substr(0, 8) << "\"...");
    const TOutcome Expected = OneCall(Case.Text, Case.Form, Case.Strictness);
    TBase64StreamDecoder Decoder(Case.Form, Case.Strictness);
    std::string Bytes;
    std::size_t Fed = 0;
    try {
      for (; Fed < Case.Text.size(); Fed += Piece)
        Decoder.Update(std::string_view(Case.Text).substr(Fed, Piece), Bytes);
      Decoder.Finish(Bytes);
      EXPECT_FALSE(Case.Raised);
      EXPECT_EQ((TOutcome{TCodingError::None, 0, Bytes}), Expected);
    } catch (const EIdCodingError& Error) {
      EXPECT_EQ((TOutcome{Error.Kind(), Error.Position(), {}}), Expected);
      if (Case.Raised)
        EXPECT_LT(Fed, 4 * Piece) << "raised only after " << Fed << " characters";
      else
        EXPECT_EQ(Fed, Case.Text.size()) << "raised before Finish";
    }
  }
}

TEST(Base64StreamTest, EncodesAsTheOneCallFormAtEveryCut) {
  const std::string Bytes = "\xfb\xff?foobar, and some more bytes to wrap: 0123456789";
  for (const TBase64Options& Form :
       {Base64Standard, Base64StandardUnpadded, Base64Url, Base64UrlUnpadded, Base64Mime, Lines5,
        Lines8, TBase64Options{TBase64Alphabet::Url, false, 1}}) {
    for (std::size_t Size = 0; Size <= Bytes.size(); Size += 7) {
      const std::string_view Input = std::string_view(Bytes).substr(0, Size);
      const std::string Expected = Base64Encode(Input, Form);
      SCOPED_TRACE(testing::Message() << Size << " bytes, line length " << Form.LineLength);
      for (const std::vector<std::size_t>& Cuts : EveryCut(Size)) {
        TBase64StreamEncoder Encoder(Form);
        std::string Text;
        std::size_t From = 0;
        for (const std::size_t To : Cuts) {
          Encoder.Update(Input.substr(From, To - From), Text);
          From = To;
        }
        Encoder.Finish(Text);
        ASSERT_EQ(Text, Expected) << "first cut at " << Cuts.front();
      }
    }
  }
}

TEST(Base64StreamTest, Rfc4648VectorsAByteAtATime) {
  for (const test::TRfc4648Vector& Vector : test::Rfc4648Vectors) {
    TBase64StreamEncoder Encoder;
    TBase64StreamDecoder Decoder;
    std::string Text, Bytes;
    for (const char C : std::string_view(Vector.Bytes))
      Text += Encoder.Update(std::string_view(&C, 1));
    Text += Encoder.Finish();
    EXPECT_EQ(Text, Vector.Encoded);
    for (const char C : std::string_view(Vector.Encoded))
      Bytes += Decoder.Update(std::string_view(&C, 1));
    Bytes += Decoder.Finish();
    EXPECT_EQ(Bytes, Vector.Bytes);
  }
}

// Finish starts a new stream; Reset drops what is held, and an error's position counts from
// the start of the stream it belongs to.
TEST(Base64StreamTest, FinishAndResetStartNewStreams) {
  TBase64StreamEncoder Encoder;
  EXPECT_EQ(Encoder.Update(std::string_view("fo")), "");
  EXPECT_EQ(Encoder.Finish(), "Zm8=");
  EXPECT_EQ(Encoder.Update(std::string_view("f")), "");
  Encoder.Reset();
  EXPECT_EQ(Encoder.Update(std::string_view("foo")), "Zm9v");
  EXPECT_EQ(Encoder.Finish(), "");

  TBase64StreamDecoder Decoder;
  EXPECT_EQ(Decoder.Update(std::string_view("Zm9vYm")), "foo");
  Decoder.Reset();
  EXPECT_EQ(Decoder.Update(std::string_view("Zm8=")), "");
  EXPECT_EQ(Decoder.Finish(), "fo");
  EXPECT_EQ(Decoder.Update(std::string_view("Zm9v")), "foo");
  EXPECT_EQ(Decoder.Finish(), "");
  try {
    Decoder.Update(std::string_view("Zm9vYm!y"));
    Decoder.Finish();
    ADD_FAILURE() << "no error";
  } catch (const EIdCodingError& Error) {
    EXPECT_EQ(Error.Kind(), TCodingError::InvalidCharacter);
    EXPECT_EQ(Error.Position(), 6U);
  }
}

} // namespace
} // namespace md5b64
