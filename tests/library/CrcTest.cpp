// SPDX-License-Identifier: MIT
// The three CRCs against the values of CrcVectors.h (computed bit at a time in Python from
// the parameters, CRC-32 by zlib too): in one call with every input form, in pieces of every
// step with copies and Reset, and combined from pieces split at random points.
#include "coders/Crc.h"
#include "CrcVectors.h"
#include "coders/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

using test::CrcMessage;
using test::CrcVectors;
using test::TCrcVector;

std::span<const std::uint8_t> BytesOf(std::string_view Text) {
  return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

// One CRC behind one face: its one-call function, its combine, its digest and its column of
// the vectors.
template <class TDigest> struct TCrcKind {
  using TValue = decltype(std::declval<const TDigest&>().Value());
  const char* Name;
  TValue (*Of)(std::span<const std::uint8_t>) noexcept;
  TValue (*Of2)(std::string_view) noexcept;
  TValue (*Combine)(TValue, TValue, std::uint64_t) noexcept;
  TValue TCrcVector::*Expected;
};

const TCrcKind<TCRC32Digest> Crc32{"CRC-32", CRC32Of, CRC32Of, CRC32Combine, &TCrcVector::Crc32};
const TCrcKind<TCRC32CDigest> Crc32C{"CRC-32C", CRC32COf, CRC32COf, CRC32CCombine,
                                     &TCrcVector::Crc32C};
const TCrcKind<TCRC64NVMEDigest> Crc64Nvme{"CRC-64/NVME", CRC64NVMEOf, CRC64NVMEOf,
                                           CRC64NVMECombine, &TCrcVector::Crc64Nvme};

// The check values of the CRC catalogue, typed in from it rather than from the generator.
TEST(CrcTest, CheckValues) {
  EXPECT_EQ(CRC32Of(std::string_view("123456789")), 0xCBF43926U);
  EXPECT_EQ(CRC32COf(std::string_view("123456789")), 0xE3069283U);
  EXPECT_EQ(CRC64NVMEOf(std::string_view("123456789")), 0xAE8B14860A799888U);
}

template <class TDigest> void CheckOneCall(const TCrcKind<TDigest>& Kind) {
  SCOPED_TRACE(Kind.Name);
  for (const TCrcVector& Vector : CrcVectors) {
    const std::string Message = CrcMessage(Vector);
    SCOPED_TRACE(testing::Message() << '"' << Vector.Text << "\" x" << Vector.Repeat << " pattern "
                                    << Vector.PatternLength);
    const auto Expected = Vector.*Kind.Expected;
    EXPECT_EQ(Kind.Of(BytesOf(Message)), Expected);
    EXPECT_EQ(Kind.Of2(Message), Expected);
  }
}

TEST(CrcTest, EveryVectorInOneCall) {
  CheckOneCall(Crc32);
  CheckOneCall(Crc32C);
  CheckOneCall(Crc64Nvme);
  // The forwarding overloads take any contiguous bytes.
  const std::string Check = "123456789";
  EXPECT_EQ(CRC32Of(std::vector<char>(Check.begin(), Check.end())), 0xCBF43926U);
  EXPECT_EQ(CRC32COf(std::as_bytes(std::span(Check.data(), Check.size()))), 0xE3069283U);
  EXPECT_EQ(CRC64NVMEOf(std::span<const char>(Check.data(), Check.size())), 0xAE8B14860A799888U);
}

template <class TValue, std::size_t N>
TValue FromBigEndian(const std::array<std::uint8_t, N>& Bytes) {
  TValue Value = 0;
  for (const std::uint8_t Byte : Bytes)
    Value = static_cast<TValue>((Value << 8) | Byte);
  return Value;
}

// Fed in pieces of Step bytes (the last one shorter), into an object that digested another
// message and was Reset; a copy taken midway goes on alone to the same CRC.
template <class TDigest> void CheckPieces(const TCrcKind<TDigest>& Kind) {
  SCOPED_TRACE(Kind.Name);
  using TValue = typename TCrcKind<TDigest>::TValue;
  for (const TCrcVector& Vector : CrcVectors) {
    const std::string Message = CrcMessage(Vector);
    if (Message.size() > 70000)
      continue; // the million bytes are fed in pieces in CombineAtRandomSplitPoints
    SCOPED_TRACE(testing::Message() << "length " << Message.size());
    const TValue Expected = Vector.*Kind.Expected;
    for (const std::size_t Step : {1U, 3U, 8U, 15U, 16U, 17U, 64U, 100U, 129U, 1000U}) {
      SCOPED_TRACE(testing::Message() << "step " << Step);
      TDigest Digest;
      Digest.Update(std::string_view("something else"));
      Digest.Reset();
      EXPECT_EQ(Digest.Length(), 0U);
      EXPECT_EQ(Digest.Value(), 0U);
      TDigest Copy;
      for (std::size_t At = 0; At < Message.size(); At += Step) {
        Digest.Update(std::string_view(Message).substr(At, Step));
        if (At <= Message.size() / 2)
          Copy = Digest;
      }
      if (Message.empty())
        Copy = Digest;
      Copy.Update(std::string_view(Message).substr(std::min(Message.size(), Copy.Length())));
      EXPECT_EQ(Digest.Value(), Expected);
      EXPECT_EQ(Digest.Length(), Message.size());
      EXPECT_EQ((FromBigEndian<TValue>(Digest.Finish())), Expected);
      // Finish leaves the object as it was.
      EXPECT_EQ(Digest.Value(), Expected);
      EXPECT_EQ(Copy.Value(), Expected);
    }
  }
}

TEST(CrcTest, PiecesEqualOneCall) {
  CheckPieces(Crc32);
  CheckPieces(Crc32C);
  CheckPieces(Crc64Nvme);
}

TEST(CrcTest, FinishIsBigEndian) {
  TCRC32Digest C32;
  TCRC32CDigest C32C;
  TCRC64NVMEDigest C64;
  C32.Update(std::string_view("123456789"));
  C32C.Update(std::string_view("123456789"));
  C64.Update(std::string_view("123456789"));
  EXPECT_EQ(C32.Finish(), (std::array<std::uint8_t, 4>{0xCB, 0xF4, 0x39, 0x26}));
  EXPECT_EQ(C32C.Finish(), (std::array<std::uint8_t, 4>{0xE3, 0x06, 0x92, 0x83}));
  EXPECT_EQ(C64.Finish(),
            (std::array<std::uint8_t, 8>{0xAE, 0x8B, 0x14, 0x86, 0x0A, 0x79, 0x98, 0x88}));
  // As a store writes them (Python: base64.b64encode of the bytes above).
  EXPECT_EQ(Base64Encode(C32.Finish()), "y/Q5Jg==");
  EXPECT_EQ(Base64Encode(C32C.Finish()), "4waSgw==");
  EXPECT_EQ(Base64Encode(C64.Finish()), "rosUhgp5mIg=");
}

// The whole message's CRC from its pieces' CRCs, split in two and in three at random points
// (the ends included), against the vector's value.
template <class TDigest> void CheckCombine(const TCrcKind<TDigest>& Kind) {
  SCOPED_TRACE(Kind.Name);
  using TValue = typename TCrcKind<TDigest>::TValue;
  std::mt19937_64 Random(23);
  for (const TCrcVector& Vector : CrcVectors) {
    const std::string Message = CrcMessage(Vector);
    const std::string_view View = Message;
    SCOPED_TRACE(testing::Message() << "length " << Message.size());
    const TValue Expected = Vector.*Kind.Expected;
    std::vector<std::size_t> Splits = {0, Message.size()};
    std::uniform_int_distribution<std::size_t> Point(0, Message.size());
    for (int I = 0; I < 6; ++I)
      Splits.push_back(Point(Random));
    for (const std::size_t Split : Splits) {
      SCOPED_TRACE(testing::Message() << "split at " << Split);
      const TValue A = Kind.Of2(View.substr(0, Split));
      const TValue B = Kind.Of2(View.substr(Split));
      EXPECT_EQ(Kind.Combine(A, B, Message.size() - Split), Expected);
      const std::size_t Second = Point(Random);
      const std::size_t First = std::min(Split, Second), Last = std::max(Split, Second);
      const TValue P = Kind.Of2(View.substr(0, First));
      const TValue Q = Kind.Of2(View.substr(First, Last - First));
      const TValue R = Kind.Of2(View.substr(Last));
      EXPECT_EQ(Kind.Combine(Kind.Combine(P, Q, Last - First), R, Message.size() - Last), Expected);
      EXPECT_EQ(Kind.Combine(P, Kind.Combine(Q, R, Message.size() - Last), Message.size() - First),
                Expected);
    }
  }
}

TEST(CrcTest, CombineAtRandomSplitPoints) {
  CheckCombine(Crc32);
  CheckCombine(Crc32C);
  CheckCombine(Crc64Nvme);
}

// Second pieces too long to digest here (past 4 GiB too): zero bytes, whose CRCs Python
// gives alone and after a text.
TEST(CrcTest, CombineWithLongPieces) {
  for (const test::TCrcZerosVector& Vector : test::CrcZerosVectors) {
    SCOPED_TRACE(testing::Message() << '"' << Vector.Text << "\" and " << Vector.Zeros << " zeros");
    EXPECT_EQ(CRC32Combine(CRC32Of(Vector.Text), Vector.ZerosCrc32, Vector.Zeros), Vector.Crc32);
    EXPECT_EQ(CRC32CCombine(CRC32COf(Vector.Text), Vector.ZerosCrc32C, Vector.Zeros),
              Vector.Crc32C);
    EXPECT_EQ(CRC64NVMECombine(CRC64NVMEOf(Vector.Text), Vector.ZerosCrc64Nvme, Vector.Zeros),
              Vector.Crc64Nvme);
    if (Vector.Zeros < 100) {
      const std::string Zeros(Vector.Zeros, '\0');
      EXPECT_EQ(CRC32Of(Zeros), Vector.ZerosCrc32);
      EXPECT_EQ(CRC32COf(Zeros), Vector.ZerosCrc32C);
      EXPECT_EQ(CRC64NVMEOf(Zeros), Vector.ZerosCrc64Nvme);
    }
  }
}

} // namespace
} // namespace md5b64
