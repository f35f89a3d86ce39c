// SPDX-License-Identifier: MIT
// What every digest coder must do around a message, run over MD2, MD4 and MD5 alike: Reset,
// AutoFinish, the fixed chunk size, the counters, the listed test suite. The vectors fed in
// every way are DigestDriverTest's; expected digests come from MdVectors.h.
#include "DigestFeeder.h"
#include "MdVectors.h"
#include "TestUtil.h"
#include "coders/IdCoderMessageDigest.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

using test::FeedDigest;
using test::FreshDigest;

struct TMd2Traits {
  using TCoder = TIdCoderMD2;
  static constexpr bool ListsUpperCase = true;
  static constexpr std::span<const test::TMdVector> Vectors = test::Md2Vectors;
  // PyCryptodome.
  static constexpr const char* DigestOfC = "b4c0b67ea493b58d47d74e4487efa9d6";
  static void ExpectStartState(const TIdCoderMD2& Coder) {
    EXPECT_EQ(Coder.Checksum(), TIdCoderMD2::TBlockBytes{});
    EXPECT_EQ(Coder.ChecksumLink(), 0);
    EXPECT_EQ(Coder.DigestValue(), TIdCoderMD2::TBlockBytes{});
    EXPECT_EQ(Coder.WorkArea(), TIdCoderMD2::TWorkArea{});
  }
};

struct TMd4Traits {
  using TCoder = TIdCoderMD4;
  static constexpr bool ListsUpperCase = true;
  static constexpr std::span<const test::TMdVector> Vectors = test::Md4Vectors;
  // `openssl dgst -md4`.
  static constexpr const char* DigestOfC = "9a8b795af56c9a4e3d2fc23794edc209";
  static void ExpectStartState(const TIdCoderMD4& Coder) {
    EXPECT_EQ(Coder.ChainState(), InitialChainState);
    EXPECT_EQ(Coder.MessageLength(), 0U);
  }
};

struct TMd5Traits {
  using TCoder = TIdCoderMD5;
  static constexpr bool ListsUpperCase = false;
  static constexpr std::span<const test::TMdVector> Vectors = test::Md5Vectors;
  // Python's hashlib.md5(b"c").
  static constexpr const char* DigestOfC = "4a8a08f09d37b73795649038408b5f33";
  static void ExpectStartState(const TIdCoderMD5& Coder) { TMd4Traits::ExpectStartState(Coder); }
};

template <class TTraits> class DigestCoderTest : public testing::Test {
protected:
  using TCoder = typename TTraits::TCoder;
  const std::string AbcDigest = TTraits::Vectors[2].Digest;
};

using TDigests = testing::Types<TMd2Traits, TMd4Traits, TMd5Traits>;
TYPED_TEST_SUITE(DigestCoderTest, TDigests);

TYPED_TEST(DigestCoderTest, ResetStartsANewMessage) {
  typename TestFixture::TCoder Coder;
  FeedDigest(Coder, "some earlier message");
  Coder.Reset();
  TypeParam::ExpectStartState(Coder);
  EXPECT_FALSE(Coder.Finishing());
  EXPECT_EQ(FeedDigest(Coder, "abc"), this->AbcDigest);

  // Held bytes of an abandoned message do not leak into the next one: "c" alone.
  Coder.Reset();
  Coder.FeedText("ab");
  Coder.Reset();
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  EXPECT_EQ(FeedDigest(Coder, "c"), TypeParam::DigestOfC);

  // Queued entries of the abandoned message are dropped too, and the counters survive.
  Coder.FeedText("xyz");
  Coder.OutputQueue().Add("0;stale");
  const std::uint64_t InputBefore = Coder.InputCount().Value();
  const std::uint64_t OutputBefore = Coder.OutputCount().Value();
  Coder.Reset();
  EXPECT_TRUE(Coder.OutputQueue().IsEmpty());
  EXPECT_FALSE(Coder.Finishing());
  TypeParam::ExpectStartState(Coder);
  EXPECT_EQ(Coder.InputCount().Value(), InputBefore);
  EXPECT_EQ(Coder.OutputCount().Value(), OutputBefore);
  EXPECT_EQ(FeedDigest(Coder, "abc"), this->AbcDigest);
}

TYPED_TEST(DigestCoderTest, AutoFinishDigestsEachFeed) {
  typename TestFixture::TCoder Coder;
  Coder.SetAutoFinish(true);
  EXPECT_EQ(test::ToHex(Coder.FeedText("abc").substr(2)), this->AbcDigest);
  // Without a Reset the next feed goes on from the finished state.
  EXPECT_NE(test::ToHex(Coder.FeedText("abc").substr(2)), this->AbcDigest);
  Coder.Reset();
  EXPECT_EQ(test::ToHex(Coder.FeedText("a").substr(2)), TypeParam::Vectors[1].Digest);
}

TYPED_TEST(DigestCoderTest, FinishingAgainWithoutResetIsNoDigestOfNewInput) {
  typename TestFixture::TCoder Coder;
  EXPECT_EQ(FeedDigest(Coder, "abc"), this->AbcDigest);
  EXPECT_NE(FeedDigest(Coder, "abc"), this->AbcDigest);
}

TYPED_TEST(DigestCoderTest, ResizeChunkIsIgnored) {
  typename TestFixture::TCoder Coder;
  const std::uint32_t Block = TestFixture::TCoder::BlockSize;
  for (const std::uint32_t Size : {0U, 1U, 16U, 64U, 4096U, 0x80000000U, 0xFFFFFFFFU}) {
    Coder.ResizeChunk(Size);
    EXPECT_EQ(Coder.ChunkSize(), Block) << Size;
  }
  EXPECT_EQ(FeedDigest(Coder, "abc"), this->AbcDigest);
}

TYPED_TEST(DigestCoderTest, CountersAfterOneDigest) {
  typename TestFixture::TCoder Coder;
  FeedDigest(Coder, std::string(200, 'x'));
  // The digest coders consume their chunks without counting them as processed.
  EXPECT_EQ(Coder.ProcessedCount().Value(), 0U);
  EXPECT_EQ(Coder.InputCount().Value(), 200U);
  EXPECT_EQ(Coder.OutputCount().Value(), 16U);
  EXPECT_TRUE(Coder.Finishing());
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  EXPECT_TRUE(Coder.OutputQueue().IsEmpty());
}

// The listed suite is the RFC's, each digest as the RFC gives it (in the case the class lists),
// and each listed digest is what the coder computes.
TYPED_TEST(DigestCoderTest, ListTestVectorsMatchTheComputedDigests) {
  TStringList Lines;
  typename TestFixture::TCoder().ListTestVectors(Lines);
  ASSERT_EQ(Lines.Count(), 2 * test::RfcSuiteSize);
  for (std::size_t Row = 0; Row < test::RfcSuiteSize; ++Row) {
    const std::string& Input = Lines.Strings(2 * Row);
    SCOPED_TRACE(Input);
    EXPECT_EQ(Input, test::RfcSuiteInputs[Row]);
    std::string Rfc = TypeParam::Vectors[Row].Digest;
    if (TypeParam::ListsUpperCase)
      for (char& C : Rfc)
        C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    EXPECT_EQ(Lines.Strings(2 * Row + 1), "  " + Rfc);
    EXPECT_EQ(FreshDigest<typename TestFixture::TCoder>(Input), TypeParam::Vectors[Row].Digest);
  }
}

} // namespace
} // namespace md5b64
