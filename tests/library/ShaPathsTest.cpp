// SPDX-License-Identifier: MIT
// SHA-1 and SHA-256 on every kernel path this machine has, forced: FIPS 180's examples and
// hashlib's vectors; the blocks from any chain against the plain twin for one to many
// blocks; one call at every length 0..400 from several alignments against the plain path;
// and random pieces against one call.
#include "KernelPathsTest.h"
#include "ShaVectors.h"
#include "TestUtil.h"
#include "coders/Sha.h"
#include "coders/internal/ShaBlocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

using internal::TKernelFamily;
using internal::TKernelPath;

std::vector<std::uint8_t> RandomBytes(std::mt19937& Random, std::size_t Size) {
  std::vector<std::uint8_t> Bytes(Size);
  for (std::uint8_t& Byte : Bytes)
    Byte = static_cast<std::uint8_t>(Random());
  return Bytes;
}

class ShaPathsTest : public ::testing::Test {
protected:
  test::TKernelPathGuard FGuard{TKernelFamily::Sha};
  const std::vector<TKernelPath> FPaths = test::KernelPaths(TKernelFamily::Sha);
};

TEST_F(ShaPathsTest, TheVectorsOnEveryPath) {
  for (const TKernelPath Path : FPaths) {
    SCOPED_TRACE(test::KernelPathName(Path));
    ASSERT_TRUE(internal::SetKernelPath(TKernelFamily::Sha, Path));
    for (const test::TMdVector& Vector : test::Sha1Vectors)
      EXPECT_EQ(test::ToHex(SHA1Of(test::InputOf(Vector))), Vector.Digest);
    for (const test::TMdVector& Vector : test::Sha256Vectors)
      EXPECT_EQ(test::ToHex(SHA256Of(test::InputOf(Vector))), Vector.Digest);
  }
}

// The chain words are random too, so that every bit of the state goes in and out of the
// kernel's lanes; the blocks sit at every offset of a 16-byte line.
TEST_F(ShaPathsTest, BlocksFromAnyChainAgreeWithThePlainTwin) {
  std::mt19937 Random(18035);
  for (const TKernelPath Path : FPaths) {
    SCOPED_TRACE(test::KernelPathName(Path));
    ASSERT_TRUE(internal::SetKernelPath(TKernelFamily::Sha, Path));
    for (std::size_t Round = 0; Round < 200; ++Round) {
      const std::size_t Count = 1 + Round % 9, Offset = Round % 16;
      const std::vector<std::uint8_t> Buffer = RandomBytes(Random, Offset + 64 * Count);
      const std::uint8_t* Blocks = Buffer.data() + Offset;
      internal::TSha1Chain Sha1{}, Sha1Plain{};
      for (std::uint32_t& Word : Sha1)
        Word = static_cast<std::uint32_t>(Random());
      Sha1Plain = Sha1;
      internal::Sha1Blocks(Sha1, Blocks, Count);
      internal::Sha1BlocksPortable(Sha1Plain, Blocks, Count);
      ASSERT_EQ(Sha1, Sha1Plain) << Count << " blocks at offset " << Offset;
      internal::TSha256Chain Sha256{}, Sha256Plain{};
      for (std::uint32_t& Word : Sha256)
        Word = static_cast<std::uint32_t>(Random());
      Sha256Plain = Sha256;
      internal::Sha256Blocks(Sha256, Blocks, Count);
      internal::Sha256BlocksPortable(Sha256Plain, Blocks, Count);
      ASSERT_EQ(Sha256, Sha256Plain) << Count << " blocks at offset " << Offset;
    }
  }
}

// One call at every length 0..400 and several alignments, each path against the plain one;
// the message ends its buffer, so that a read past it is seen by the sanitizer.
TEST_F(ShaPathsTest, OneCallAgreesWithThePlainPathAtEveryLengthAndAlignment) {
  std::mt19937 Random(4242);
  for (std::size_t Size = 0; Size <= 400; ++Size) {
    for (const std::size_t Offset : {0U, 1U, 3U, 4U, 7U, 8U, 15U}) {
      const std::vector<std::uint8_t> Buffer = RandomBytes(Random, Offset + Size);
      const std::span<const std::uint8_t> Message(Buffer.data() + Offset, Size);
      ASSERT_TRUE(internal::SetKernelPath(TKernelFamily::Sha, TKernelPath::Portable));
      const TSha1Bytes Sha1 = SHA1Of(Message);
      const TSha256Bytes Sha256 = SHA256Of(Message);
      for (const TKernelPath Path : FPaths) {
        ASSERT_TRUE(internal::SetKernelPath(TKernelFamily::Sha, Path));
        ASSERT_EQ(SHA1Of(Message), Sha1)
            << test::KernelPathName(Path) << ", " << Size << " bytes at " << Offset;
        ASSERT_EQ(SHA256Of(Message), Sha256)
            << test::KernelPathName(Path) << ", " << Size << " bytes at " << Offset;
      }
    }
  }
}

TEST_F(ShaPathsTest, RandomPiecesEqualOneCallOnEveryPath) {
  std::mt19937 Random(777);
  for (const TKernelPath Path : FPaths) {
    SCOPED_TRACE(test::KernelPathName(Path));
    ASSERT_TRUE(internal::SetKernelPath(TKernelFamily::Sha, Path));
    for (std::size_t Round = 0; Round < 150; ++Round) {
      const std::vector<std::uint8_t> Message = RandomBytes(Random, Random() % 3000);
      TSHA1Digest Sha1;
      TSHA256Digest Sha256;
      for (std::size_t At = 0; At < Message.size();) {
        const std::size_t Piece = std::min<std::size_t>(Message.size() - At, Random() % 200);
        const std::span<const std::uint8_t> Bytes(Message.data() + At, Piece);
        Sha1.Update(Bytes);
        Sha256.Update(Bytes);
        At += Piece;
      }
      ASSERT_EQ(Sha1.Finish(), SHA1Of(Message)) << Message.size() << " bytes";
      ASSERT_EQ(Sha256.Finish(), SHA256Of(Message)) << Message.size() << " bytes";
    }
  }
}

} // namespace
} // namespace md5b64
