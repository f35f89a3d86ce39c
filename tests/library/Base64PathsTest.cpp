// SPDX-License-Identifier: MIT
// Every Base64 kernel path this machine has, forced in turn, against the plain one: encoding
// with any table and decoding with any reverse table at every length up to a few rounds,
// faults at every position of a wide block, and the coders and forms on top of them, whose
// errors keep their positions and messages whichever path runs.
#include "KernelPathsTest.h"
#include "coders/internal/Base64Blocks.h"

#include "ModuleStateGuard.h"
#include "TestUtil.h"
#include "coders/Base64.h"
#include "coders/Digest.h"
#include "coders/IdCoderMIME.h"
#include "coders/internal/Base64Blocks.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

using internal::TKernelPath;
constexpr internal::TKernelFamily Base64 = internal::TKernelFamily::Base64;

std::string RandomBytes(std::mt19937& Random, std::size_t Size) {
  std::string Bytes(Size, '\0');
  for (char& C : Bytes)
    C = static_cast<char>(Random() & 0xFF);
  return Bytes;
}

std::uint8_t* Bytes(std::string& Text) {
  return reinterpret_cast<std::uint8_t*>(Text.data());
}

constexpr std::string_view UrlAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The alphabets a reverse table is built from: the two known ones; the standard characters
// with other values, which must not pass for the standard table; 64 codes drawn at random;
// and one of 70 characters, whose last six have entries of 64 and more.
std::vector<std::string> DecodingAlphabets(std::mt19937& Random) {
  std::string Reversed(MimeAlphabetChars.rbegin(), MimeAlphabetChars.rend());
  std::string Codes;
  for (int Code = 1; Code <= 127; ++Code)
    if (Code != '=')
      Codes.push_back(static_cast<char>(Code));
  std::shuffle(Codes.begin(), Codes.end(), Random);
  return {std::string(MimeAlphabetChars), std::string(UrlAlphabet), Reversed, Codes.substr(0, 64),
          std::string(MimeAlphabetChars) + "!#$%&*"};
}

TIdDecodeTable TableOf(std::string_view Alphabet) {
  TIdDecodeTable Table;
  TIdDecoder4to3::BuildDecodeTable(Alphabet, Table);
  return Table;
}

// The characters with a 6-bit value in Table.
std::string SixBitChars(const TIdDecodeTable& Table) {
  std::string Chars;
  for (std::size_t Code = 1; Code <= Table.size(); ++Code)
    if (Table[Code - 1] < 64)
      Chars.push_back(static_cast<char>(Code));
  return Chars;
}

// Bytes with no 6-bit value in Table: code 0, high codes, and every code of 1 to 127 outside
// the alphabet or with a larger entry.
std::string FaultyChars(const TIdDecodeTable& Table) {
  std::string Chars("\0\x80\xC1\xFF", 4);
  for (std::size_t Code = 1; Code <= Table.size(); ++Code)
    if (Table[Code - 1] >= 64)
      Chars.push_back(static_cast<char>(Code));
  return Chars;
}

std::string RandomText(std::mt19937& Random, std::string_view Chars, std::size_t Size) {
  std::string Text(Size, '\0');
  for (char& C : Text)
    C = Chars[Random() % Chars.size()];
  return Text;
}

class Base64PathsTest : public ::testing::Test {
protected:
  // The classic decoder uses the table that the modules' start-up builds.
  test::TStartedCodingModules FModules;
  test::TKernelPathGuard FGuard{Base64};
  const std::vector<TKernelPath> FPaths = test::KernelPaths(Base64);
};

TEST_F(Base64PathsTest, EncodingAgreesWithThePlainPathAtEveryLength) {
  std::mt19937 Random(3548);
  for (TKernelPath Path : FPaths) {
    ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
    for (std::size_t Round = 0; Round < 460; ++Round) {
      // Any 64 bytes make a table, high bytes and repeats included; the known alphabets, and
      // others that share their first 62 characters or all but one of them, take other
      // kernels on some paths.
      std::string Table = RandomBytes(Random, 64);
      switch (Round % 5) {
      case 1:
        Table = MimeAlphabetChars;
        break;
      case 2:
        Table = UrlAlphabet;
        break;
      case 3:
        Table.replace(0, 62, MimeAlphabetChars.substr(0, 62));
        break;
      case 4:
        Table.replace(0, 62, MimeAlphabetChars.substr(0, 62));
        Table[Random() % 62] = static_cast<char>(Random());
        break;
      default:
        break;
      }
      const std::size_t Size = Round < 400 ? Round : Random() % 6000;
      // The input at the end of its block, so that a read past it is seen by the sanitizer.
      const std::string Input = RandomBytes(Random, Size);
      const std::vector<unsigned char> Exact(Input.begin(), Input.end());
      const std::size_t Length = Size / 3 * 4;
      std::string Fast(Length + 8, '#'), Plain(Length + 8, '#');
      internal::EncodeGroups(Table.data(), Exact.data(), Size, Fast.data());
      internal::EncodeGroupsPortable(Table.data(), Exact.data(), Size, Plain.data());
      ASSERT_EQ(Fast, Plain) << test::KernelPathName(Path) << ", " << Size << " bytes";
      // Guard bytes after the groups: the caller owns what follows them.
      EXPECT_EQ(Fast.substr(Length), std::string(8, '#'));
    }
  }
}

// Lines coded where they go, breaks included, against the plain one-line coder with CR LF put
// in here: every line size up to a few rounds, the standard table (its own kernels) and
// random ones, and no byte written past the lines.
TEST_F(Base64PathsTest, EncodingLinesAgreesWithOneLineCodingAtEveryLineSize) {
  std::mt19937 Random(9127);
  for (TKernelPath Path : FPaths) {
    ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
    for (std::size_t LineBytes = 3; LineBytes <= 3 * 60; LineBytes += 3) {
      for (std::size_t Lines : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        const std::string Table =
            LineBytes % 2 == 0 ? std::string(MimeAlphabetChars) : RandomBytes(Random, 64);
        const std::string Input = RandomBytes(Random, Lines * LineBytes);
        // The input alone in its block, so that a read past it is seen by the sanitizer.
        const std::vector<unsigned char> Exact(Input.begin(), Input.end());
        const std::size_t LineChars = LineBytes / 3 * 4;
        std::string OneLine(Lines * LineChars, '#');
        internal::EncodeGroupsPortable(Table.data(), Exact.data(), Exact.size(), OneLine.data());
        std::string Expected;
        for (std::size_t Line = 0; Line < Lines; ++Line)
          Expected += OneLine.substr(Line * LineChars, LineChars) + "\r\n";
        const std::size_t Size = Lines * (LineChars + 2);
        std::string Fast(Size + 64, '#');
        internal::EncodeLines(Table.data(), Exact.data(), Lines, LineBytes, Fast.data());
        const std::string Trace = test::KernelPathName(Path) + ", " + std::to_string(Lines) +
                                  " lines of " + std::to_string(LineBytes) + " bytes";
        ASSERT_EQ(Fast.substr(0, Size), Expected) << Trace;
        EXPECT_EQ(Fast.substr(Size), std::string(64, '#')) << Trace;
      }
    }
  }
}

// Decodes Text on the path in use and on the plain one; both must stop at the same group,
// with the same bytes before it, and neither may write past the room of the text's groups.
void ExpectDecodingAsPlain(const TIdDecodeTable& Table, const std::string& Text,
                           const std::string& Trace) {
  const std::size_t Room = Text.size() / 4 * 3;
  std::string Fast(Room + 64, '#'), Plain(Room + 64, '#');
  // The text alone in its block, as above.
  const std::vector<char> Exact(Text.begin(), Text.end());
  const std::size_t FastDone =
      internal::DecodeGroups(Table.data(), Exact.data(), Exact.size(), Bytes(Fast));
  const std::size_t PlainDone =
      internal::DecodeGroupsPortable(Table.data(), Exact.data(), Exact.size(), Bytes(Plain));
  ASSERT_EQ(FastDone, PlainDone) << Trace;
  EXPECT_EQ(Fast.substr(0, FastDone / 4 * 3), Plain.substr(0, PlainDone / 4 * 3)) << Trace;
  EXPECT_EQ(Fast.substr(Room), std::string(64, '#')) << Trace;
}

TEST_F(Base64PathsTest, DecodingAgreesWithThePlainPathAtEveryLength) {
  std::mt19937 Random(1421);
  for (const std::string& Alphabet : DecodingAlphabets(Random)) {
    const TIdDecodeTable Table = TableOf(Alphabet);
    const std::string Chars = SixBitChars(Table);
    for (TKernelPath Path : FPaths) {
      ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
      for (std::size_t Round = 0; Round < 460; ++Round) {
        const std::size_t Size = Round < 400 ? Round : Random() % 8000;
        const std::string Text = RandomText(Random, Chars, Size);
        ExpectDecodingAsPlain(Table, Text,
                              test::KernelPathName(Path) + ", alphabet " + Alphabet + ", " +
                                  std::to_string(Size) + " characters");
        if (::testing::Test::HasFatalFailure())
          return;
      }
    }
  }
}

TEST_F(Base64PathsTest, DecodingStopsBeforeTheGroupOfAFaultAtEveryPosition) {
  std::mt19937 Random(2152);
  // Wide enough for the widest path's whole rounds, its masked rounds and the plain end.
  constexpr std::size_t Wide = 4 * 70;
  for (const std::string& Alphabet : DecodingAlphabets(Random)) {
    const TIdDecodeTable Table = TableOf(Alphabet);
    const std::string Good = RandomText(Random, SixBitChars(Table), Wide);
    const std::string Faults = FaultyChars(Table);
    for (TKernelPath Path : FPaths) {
      ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
      for (std::size_t At = 0; At < Wide; ++At) {
        // Every faulty byte in the first groups, one drawn at random further on.
        for (std::size_t Fault = 0; Fault < Faults.size(); ++Fault) {
          std::string Text = Good;
          Text[At] = Faults[At < 72 ? Fault : Random() % Faults.size()];
          const std::vector<char> Exact(Text.begin(), Text.end());
          std::string Out(Wide / 4 * 3, '#');
          const std::size_t Done =
              internal::DecodeGroups(Table.data(), Exact.data(), Exact.size(), Bytes(Out));
          ASSERT_EQ(Done, At / 4 * 4)
              << test::KernelPathName(Path) << ", alphabet " << Alphabet << ", code "
              << int(static_cast<unsigned char>(Text[At])) << " at " << At;
          ExpectDecodingAsPlain(Table, Text,
                                test::KernelPathName(Path) + " at " + std::to_string(At));
          if (At >= 72)
            break;
        }
      }
    }
  }
}

// A pattern whose Base64 forms Python's base64 and hashlib give as MD5 digests:
// hashlib.md5(base64.b64encode(p)).hexdigest() with
// p = bytes(((i * i + 7 * i + (i >> 8)) & 0xFF) for i in range(100003)), and likewise with
// base64.urlsafe_b64encode.
std::string Pattern() {
  std::string Bytes(100003, '\0');
  for (std::size_t I = 0; I < Bytes.size(); ++I)
    Bytes[I] = static_cast<char>((I * I + 7 * I + (I >> 8)) & 0xFF);
  return Bytes;
}

std::string Md5Hex(std::string_view Text) {
  return test::ToHex(MD5Of(Text));
}

TEST_F(Base64PathsTest, EveryPathCodesALongInputAsPythonDoes) {
  const std::string Bytes = Pattern();
  for (TKernelPath Path : FPaths) {
    ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
    SCOPED_TRACE(test::KernelPathName(Path));
    const std::string Standard = Base64Encode(Bytes, Base64Standard);
    const std::string Url = Base64Encode(Bytes, Base64Url);
    EXPECT_EQ(Standard.size(), 133340U);
    EXPECT_EQ(Md5Hex(Standard), "fac6e99fa9828a1d1b82fb825391fa82");
    EXPECT_EQ(Md5Hex(Url), "bd7ae429c8353f06e6bee05cd21a6d07");
    EXPECT_EQ(TIdEncoderMIME().EncodeText(Bytes), Standard);
    const std::vector<std::uint8_t> Back = Base64Decode(Url, Base64Url);
    EXPECT_EQ(std::string(Back.begin(), Back.end()), Bytes);
    EXPECT_EQ(TIdDecoderMIME().DecodeText(Standard), Bytes);
  }
}

// Encoding and decoding in every form, against the plain path's results.
TEST_F(Base64PathsTest, FormsAgreeWithThePlainPath) {
  std::mt19937 Random(7044);
  const TBase64Options Forms[] = {Base64Standard, Base64StandardUnpadded, Base64Url,
                                  Base64UrlUnpadded, Base64Mime};
  for (std::size_t Round = 0; Round < 300; ++Round) {
    const std::string Input = RandomBytes(Random, Round < 250 ? Round : Random() % 20000);
    for (const TBase64Options& Form : Forms) {
      ASSERT_TRUE(internal::SetKernelPath(Base64, TKernelPath::Portable));
      const std::string Plain = Base64Encode(Input, Form);
      for (TKernelPath Path : FPaths) {
        ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
        const std::string Trace = test::KernelPathName(Path) + ", " + std::to_string(Input.size()) +
                                  " bytes, line " + std::to_string(Form.LineLength);
        ASSERT_EQ(Base64Encode(Input, Form), Plain) << Trace;
        for (TBase64Strictness Strictness :
             {TBase64Strictness::Strict, TBase64Strictness::Forgiving}) {
          const std::vector<std::uint8_t> Back = Base64Decode(Plain, Form, Strictness);
          ASSERT_EQ(std::string(Back.begin(), Back.end()), Input) << Trace;
        }
      }
    }
  }
}

// The error a decoding raises, as its class and message.
template <class TBody> std::string Failure(TBody Body) {
  try {
    Body();
  } catch (const Exception& Error) {
    return std::string(Error.ClassName()) + ": " + Error.Message();
  } catch (const std::exception& Error) {
    return std::string("std: ") + Error.what();
  }
  return "no error";
}

TEST_F(Base64PathsTest, ErrorsKeepTheirPositionsAndMessagesOnEveryPath) {
  std::mt19937 Random(5731);
  constexpr std::size_t Wide = 4 * 70;
  // Characters of both alphabets, so that the URL-safe form finds the same fault.
  const std::string Good = RandomText(Random, MimeAlphabetChars.substr(0, 62), Wide);
  const std::string Faults("\0\x80\xFF!*.", 6);
  for (TKernelPath Path : FPaths) {
    ASSERT_TRUE(internal::SetKernelPath(Base64, Path));
    for (std::size_t At = 0; At < Wide; ++At) {
      std::string Text = Good;
      const char Fault = Faults[At % Faults.size()];
      Text[At] = Fault;
      const auto Code = static_cast<unsigned char>(Fault);
      const std::string Trace = test::KernelPathName(Path) + ", code " + std::to_string(Code) +
                                " at " + std::to_string(At);
      // The classic decoder: codes outside 1 to 127 are a range error, other characters
      // outside the alphabet name their code and 1-based position.
      const std::string Expected =
          Code == 0 || Code > 127
              ? "ERangeError: Range check error"
              : "EIdException: Character with code " + std::to_string(Code) + " at position " +
                    std::to_string(At + 1) + " is not in the coding alphabet.";
      EXPECT_EQ(Failure([&] { TIdDecoderMIME().DecodeText(Text); }), Expected) << Trace;
      // The forms: the 0-based position, strict or forgiving, one line or the MIME form's.
      std::vector<std::uint8_t> Out(Wide);
      for (const TBase64Options& Form : {Base64Standard, Base64Url}) {
        for (TBase64Strictness Strictness :
             {TBase64Strictness::Strict, TBase64Strictness::Forgiving}) {
          const TCodingResult Result = TryBase64DecodeInto(Text, Out, Form, Strictness);
          EXPECT_EQ(Result.Error, TCodingError::InvalidCharacter) << Trace;
          EXPECT_EQ(Result.Position, At) << Trace;
        }
      }
      EXPECT_EQ(Failure([&] { Base64Decode(Text); }),
                "EIdCodingError: Invalid character at position " + std::to_string(At) +
                    " of the Base64 text.")
          << Trace;
    }
  }
}

} // namespace
} // namespace md5b64
