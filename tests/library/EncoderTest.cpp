// SPDX-License-Identifier: MIT
// The Base64 encoding path: RFC 4648 vectors, padding, limits, stream positions and the
// errors of short tables, uneven limits and short streams.
#include "Rfc4648Vectors.h"
#include "TestUtil.h"
#include "coders/IdCoderMIME.h"
#include "platform/IdGlobal.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace md5b64 {
namespace {

TEST(EncoderTest, Rfc4648Section10Vectors) {
  TIdEncoderMIME Encoder;
  for (const test::TRfc4648Vector& Vector : test::Rfc4648Vectors)
    EXPECT_EQ(Encoder.EncodeText(Vector.Bytes), Vector.Encoded) << '"' << Vector.Bytes << '"';
}

TEST(EncoderTest, ConstructorSetsAlphabetAndPad) {
  TIdEncoderMIME Encoder;
  EXPECT_EQ(Encoder.CodingTable(), MimeAlphabet);
  EXPECT_EQ(Encoder.CodingTable(),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(Encoder.FillChar(), '=');
  TIdEncoder3to4 Plain;
  EXPECT_TRUE(Plain.CodingTable().empty());
  EXPECT_EQ(Plain.FillChar(), '\0');
}

// Every started group of three bytes gives four characters, so Size 4 gives 4 * ((4 + 2) / 3) = 8
// characters with 3 - 4 % 3 = 2 pads. The pads are the characters after the last one that is not
// '='. For Size 0 the output is empty, find_last_not_of gives npos, and the unsigned sum 0 - npos
// - 1 wraps to 0.
TEST(EncoderTest, LengthAndPaddingFollowTheLastGroup) {
  TIdEncoderMIME Encoder;
  for (std::size_t Size = 0; Size < 40; ++Size) {
    const std::string Out = Encoder.EncodeText(test::PatternBytes(Size));
    ASSERT_EQ(Out.size(), 4 * ((Size + 2) / 3)) << Size;
    const std::size_t Pads = Out.size() - Out.find_last_not_of('=') - 1;
    EXPECT_EQ(Pads, Size % 3 == 0 ? 0U : 3 - Size % 3) << Size;
  }
}

// Three 0xFF bytes give index 63 four times, which is '/', and three zero bytes give index 0,
// which is 'A'. The 256 bytes encode to 344 characters. From character 320 the text covers bytes
// 240 to 255: five full groups, then one byte with two pads.
TEST(EncoderTest, ExtremeBytesAndBinaryContent) {
  TIdEncoderMIME Encoder;
  EXPECT_EQ(Encoder.EncodeText("\xFF\xFF\xFF"), "////");
  EXPECT_EQ(Encoder.EncodeText(std::string(3, '\0')), "AAAA");
  // Every byte value once, checked with `base64 -w0`.
  std::string All;
  for (int B = 0; B < 256; ++B)
    All.push_back(static_cast<char>(B));
  EXPECT_EQ(Encoder.EncodeText(All).substr(0, 24), "AAECAwQFBgcICQoLDA0ODxAR");
  EXPECT_EQ(Encoder.EncodeText(All).substr(320), "8PHy8/T19vf4+fr7/P3+/w==");
}

// 0x4D 0x61 0x6E split into six-bit indices 19, 22, 5 and 46, which are 'T', 'W', 'F' and 'u' in
// the MIME alphabet.
TEST(EncoderTest, EncodeGroupMapsSixBitIndices) {
  TIdEncoderMIME Encoder;
  const std::array<char, 4> Group = Encoder.EncodeGroup(0x4D, 0x61, 0x6E); // "Man"
  EXPECT_EQ(std::string(Group.begin(), Group.end()), "TWFu");
}

// Sixteen bytes are five full groups and one lone byte, so the output is always six groups of four
// characters and the last group carries two pads, whatever the bytes are.
TEST(EncoderTest, DigestsAlwaysGiveTwentyFourCharactersEndingInTwoPads) {
  TIdEncoderMIME Encoder;
  for (int Seed = 0; Seed < 50; ++Seed) {
    std::string Digest(16, '\0');
    for (int I = 0; I < 16; ++I)
      Digest[static_cast<std::size_t>(I)] = static_cast<char>(Seed * 31 + I * 17);
    const std::string Out = Encoder.EncodeText(Digest);
    EXPECT_EQ(Out.size(), 24U);
    EXPECT_EQ(Out.substr(22), "==");
  }
}

TEST(EncoderTest, FillCharIsUsedForPadding) {
  TIdEncoderMIME Encoder;
  Encoder.SetFillChar('.');
  EXPECT_EQ(Encoder.EncodeText("f"), "Zg..");
  EXPECT_EQ(Encoder.EncodeText("fo"), "Zm8.");
}

// Limit 0 reads nothing. Limit 3 reads "012". From position 8, NoLimit reads only the two bytes
// left and pads them, and a second call at the end gives an empty text.
TEST(EncoderTest, LimitsAndStreamPositions) {
  const std::string Ten = "0123456789";
  TIdEncoderMIME Encoder;
  TIdReadMemoryStream Stream(Ten.data(), 10);

  EXPECT_EQ(Encoder.EncodeStream(Stream, 0), "");
  EXPECT_EQ(Stream.Position(), 0);
  EXPECT_EQ(Encoder.EncodeStream(Stream, 3), "MDEy");
  EXPECT_EQ(Stream.Position(), 3);

  Stream.SetPosition(8);
  EXPECT_EQ(Encoder.EncodeStream(Stream, TIdEncoder::NoLimit), "ODk=");
  EXPECT_EQ(Stream.Position(), 10);
  EXPECT_EQ(Encoder.EncodeStream(Stream, TIdEncoder::NoLimit), "");

  // A limit larger than what is left encodes what is left.
  Stream.SetPosition(4);
  // From position 4 six bytes are left, "456789", so the limit of 300 encodes just those.
  EXPECT_EQ(Encoder.EncodeStream(Stream, 300), "NDU2Nzg5");
}

// None of these limits is a multiple of three; 2147483645 leaves a remainder of 2. The position
// stays at 0, so each refusal comes before any byte is read.
TEST(EncoderTest, UnevenLimitIsRefusedBeforeReading) {
  const std::string Ten = "0123456789";
  TIdEncoderMIME Encoder;
  TIdReadMemoryStream Stream(Ten.data(), 10);
  for (const std::int32_t Limit : {1, 2, 4, 5, 2147483645}) {
    try {
      Encoder.EncodeStream(Stream, Limit);
      ADD_FAILURE() << "limit " << Limit << " was accepted";
    } catch (const EIdException& E) {
      EXPECT_EQ(E.Message(), "Uneven size in Encode.");
      EXPECT_STREQ(E.ClassName(), "EIdException");
    }
    EXPECT_EQ(Stream.Position(), 0);
  }
}

// The limit -3 is a multiple of three and -1 is not, yet both are range errors. Position 11 lies
// past the end of the 10-byte stream, and the failed call leaves it there.
TEST(EncoderTest, NegativeLimitOrPositionPastTheEndIsARangeError) {
  const std::string Ten = "0123456789";
  TIdEncoderMIME Encoder;
  TIdReadMemoryStream Stream(Ten.data(), 10);
  EXPECT_THROW(Encoder.EncodeStream(Stream, -3), ERangeError);
  EXPECT_THROW(Encoder.EncodeStream(Stream, -1), ERangeError);
  EXPECT_EQ(Stream.Position(), 0);
  Stream.SetPosition(11);
  EXPECT_THROW(Encoder.EncodeStream(Stream, TIdEncoder::NoLimit), ERangeError);
  EXPECT_EQ(Stream.Position(), 11);
}

// A stream that says it holds Size bytes, all of them "abc" repeated, without holding them:
// so the 32-bit byte count can be reached without 2 GiB of memory.
class TClaimedSizeStream final : public TStream {
public:
  explicit TClaimedSizeStream(std::int64_t Size) : FSize(Size) {}
  // Read ignores FSize and always delivers Count bytes, so only Size() tells the encoder how much
  // lies ahead.
  std::int32_t Read(void* Buffer, std::int32_t Count) override {
    auto* Out = static_cast<char*>(Buffer);
    for (std::int32_t I = 0; I < Count; ++I)
      Out[I] = "abc"[(FPosition + I) % 3];
    FPosition += Count;
    return Count;
  }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override {
    // The offset is measured from the start, the current position or the claimed end, chosen by
    // Origin.
    FPosition = Offset + (Origin == TSeekOrigin::soBeginning ? 0
                          : Origin == TSeekOrigin::soCurrent ? FPosition
                                                             : FSize);
    return FPosition;
  }
  std::int64_t Size() override { return FSize; }

private:
  std::int64_t FSize;
  std::int64_t FPosition = 0;
};

// 2^31 - 1 bytes ahead is the most one call takes; one more is a range error, whatever the
// limit asks for, and nothing is read.
TEST(EncoderTest, TwoToThe31BytesAheadAreARangeError) {
  TIdEncoderMIME Encoder;
  TClaimedSizeStream Largest(2147483647);
  EXPECT_EQ(Encoder.EncodeStream(Largest, 3), "YWJj"); // base64 of "abc"
  EXPECT_EQ(Largest.Position(), 3);
  for (const std::int32_t Limit : {3, TIdEncoder::NoLimit}) {
    SCOPED_TRACE(Limit);
    // Here 2^31 bytes lie ahead, one more than the largest call takes. The call fails even with a
    // limit of 3, and the position stays at 0.
    TClaimedSizeStream TooLarge(2147483648);
    EXPECT_THROW(Encoder.EncodeStream(TooLarge, Limit), ERangeError);
    EXPECT_EQ(TooLarge.Position(), 0);
  }
  // From a position that leaves 2^31 - 1 bytes, the call goes ahead again.
  TClaimedSizeStream Moved(2147483648);
  Moved.SetPosition(1);
  EXPECT_EQ(Encoder.EncodeStream(Moved, 3), "YmNh"); // base64 of "bca"
}

TEST(EncoderTest, EmptyOrShortTableFailsOnTheFirstLookUpPastItsEnd) {
  // The base 3-to-4 encoder has an empty table. Empty input needs no look-up and encodes to "",
  // but any byte needs an index and raises a range error.
  TIdEncoder3to4 Plain;
  EXPECT_EQ(Plain.EncodeText(""), "");
  EXPECT_THROW(Plain.EncodeText("a"), ERangeError);
  EXPECT_THROW(Plain.EncodeGroup(0, 0, 0), ERangeError);

  // A table of two characters encodes bytes whose indices are 0 and 1 only.
  class TTwoCharEncoder : public TIdEncoder3to4 {
  public:
    // FCodingTable is set directly, so only indices 0 and 1 have a character.
    TTwoCharEncoder() { FCodingTable = "xy"; }
  } Two;
  EXPECT_EQ(Two.EncodeText(std::string(3, '\0')), "xxxx");
  // 0x04 0x10 0x41 split into the indices 1, 1, 1 and 1, which is "yyyy". In 0x08 the first index
  // is 2, which lies past the two-character table.
  EXPECT_EQ(Two.EncodeText("\x04\x10\x41"), "yyyy");
  EXPECT_THROW(Two.EncodeText("\x08"), ERangeError);
}

// A stream that claims more bytes than it delivers.
class TShortStream : public TCustomMemoryStream {
public:
  // The pointer claims 12 bytes, but each read hands back at most 6. The encoder ends up with
  // fewer bytes than it asked for, and that raises EReadError.
  explicit TShortStream(const std::string& Bytes) { SetPointer(Bytes.data(), 12); }
  std::int32_t Read(void* Buffer, std::int32_t Count) override {
    return TCustomMemoryStream::Read(Buffer, Count > 6 ? 6 : Count);
  }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
};

TEST(EncoderTest, StreamDeliveringFewerBytesIsAReadError) {
  const std::string Bytes(12, 'x');
  TShortStream Stream(Bytes);
  TIdEncoderMIME Encoder;
  try {
    Encoder.EncodeStream(Stream, TIdEncoder::NoLimit);
    ADD_FAILURE() << "short read accepted";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Stream read error");
  }
}

// The plain TIdEncoder has no way to encode a group, so encoding text raises EAbstractError.
TEST(EncoderTest, BaseEncoderIsAbstract) {
  TIdEncoder Encoder;
  try {
    Encoder.EncodeText("abc");
    ADD_FAILURE() << "abstract encoder encoded";
  } catch (const EAbstractError& E) {
    EXPECT_EQ(E.Message(), "Abstract Error");
  }
}

// AttachText views the text where it lies: Memory() is Text.data(), and the size is the 4 given,
// not the string's 6. Write returns 0, WriteBuffer raises EWriteError, and Text is left as it was.
TEST(EncoderTest, ReadMemoryStreamViewsTextInPlaceAndRefusesWrites) {
  std::string Text = "abcdef";
  TIdReadMemoryStream Stream;
  Stream.AttachText(Text.data(), 4);
  EXPECT_EQ(Stream.Memory(), Text.data());
  EXPECT_EQ(Stream.Size(), 4);
  EXPECT_EQ(Stream.Write("zz", 2), 0);
  EXPECT_THROW(Stream.WriteBuffer("zz", 2), EWriteError);
  EXPECT_EQ(Text, "abcdef");
  char Buffer[8] = {};
  Stream.SetPosition(2);
  // From position 2 only bytes 2 and 3 lie inside the view, so a read of 8 returns 2.
  EXPECT_EQ(Stream.Read(Buffer, 8), 2);
  EXPECT_EQ(std::string(Buffer, 2), "cd");
  EXPECT_EQ(Stream.Position(), 4);
  EXPECT_EQ(Stream.Read(Buffer, 8), 0);
  Stream.AttachText(Text.data() + 1, 2);
  // Attaching new text puts the position back to 0.
  EXPECT_EQ(Stream.Position(), 0);
}

// The encoder keeps its own copy of the alphabet, so clearing the global MimeAlphabet does not
// change its output. EXPECT_EQ does not stop the test, so the global is put back even when the
// check fails.
TEST(EncoderTest, EncoderKeepsItsAlphabetWhenTheGlobalChanges) {
  TIdEncoderMIME Encoder;
  const std::string Saved(MimeAlphabet);
  MimeAlphabet.clear();
  EXPECT_EQ(Encoder.EncodeText("foo"), "Zm9v");
  MimeAlphabet = Saved;
}

} // namespace
} // namespace md5b64
