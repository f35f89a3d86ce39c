// SPDX-License-Identifier: MIT
// The CRC kernels against their plain twin: every kernel this machine runs, for each CRC, at
// every length up to past the 512-bit kernel's main loops, from several alignments and
// registers; and with each path forced, every vector of CrcVectors.h through the one-call
// functions.
#include "CrcVectors.h"
#include "KernelPathsTest.h"
#include "coders/Crc.h"
#include "coders/internal/CrcKernels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

using internal::TCrcAlgorithm;
using internal::TKernelFamily;
using internal::TKernelPath;

constexpr TCrcAlgorithm Algorithms[] = {TCrcAlgorithm::CRC32, TCrcAlgorithm::CRC32C,
                                        TCrcAlgorithm::CRC64NVME};

TEST(CrcPathsTest, EveryKernelAgreesWithThePlainOne) {
  // 0-1700 bytes: the 128-bit kernel's short, one-block and eight-block cases and tails, the
  // 512-bit kernel's 512-, 256- and 64-byte steps and every tail after them.
  constexpr std::size_t Longest = 1700;
  constexpr std::size_t Alignments = 4;
  std::mt19937_64 Random(400);
  std::vector<std::uint8_t> Buffer(Longest + Alignments);
  for (std::uint8_t& Byte : Buffer)
    Byte = static_cast<std::uint8_t>(Random());
  for (const TKernelPath Path : test::KernelPaths(TKernelFamily::Crc)) {
    SCOPED_TRACE(test::KernelPathName(Path));
    internal::TCrcKernel* const Kernel = internal::CrcKernel(Path);
    ASSERT_NE(Kernel, nullptr);
    for (const TCrcAlgorithm Algorithm : Algorithms) {
      SCOPED_TRACE(static_cast<int>(Algorithm));
      const internal::TCrcModel& Model = internal::CrcModelOf(Algorithm);
      const std::uint64_t Mask = ~std::uint64_t{0} >> (64 - Model.Width);
      for (std::size_t Offset = 0; Offset < Alignments; ++Offset)
        for (std::size_t Size = 0; Size <= Longest; ++Size) {
          // Registers of every kind: all ones (a new message), zero, and any.
          const std::uint64_t Register = Size % 3 == 0 ? Mask : Size % 3 == 1 ? 0 : Random() & Mask;
          const std::uint8_t* Data = Buffer.data() + Offset;
          const std::uint64_t Expected = internal::CrcPortable(Model, Register, Data, Size);
          ASSERT_EQ(Kernel(Model, Register, Data, Size), Expected)
              << "size " << Size << ", offset " << Offset << ", register " << Register;
        }
    }
  }
  // A kernel this machine lacks is not handed out.
  for (const TKernelPath Path : internal::AllKernelPaths) {
    if (!internal::HasKernelPath(TKernelFamily::Crc, Path)) {
      EXPECT_EQ(internal::CrcKernel(Path), nullptr) << test::KernelPathName(Path);
    }
  }
}

TEST(CrcPathsTest, EveryPathGivesTheVectors) {
  const test::TKernelPathGuard Guard(TKernelFamily::Crc);
  for (const TKernelPath Path : test::KernelPaths(TKernelFamily::Crc)) {
    SCOPED_TRACE(test::KernelPathName(Path));
    ASSERT_TRUE(internal::SetKernelPath(TKernelFamily::Crc, Path));
    for (const test::TCrcVector& Vector : test::CrcVectors) {
      const std::string Message = test::CrcMessage(Vector);
      SCOPED_TRACE(testing::Message() << "length " << Message.size());
      EXPECT_EQ(CRC32Of(Message), Vector.Crc32);
      EXPECT_EQ(CRC32COf(Message), Vector.Crc32C);
      EXPECT_EQ(CRC64NVMEOf(Message), Vector.Crc64Nvme);
      // The same in two pieces, the second starting at an odd address.
      TCRC64NVMEDigest Digest;
      Digest.Update(std::string_view(Message).substr(0, Message.size() / 3));
      Digest.Update(std::string_view(Message).substr(Message.size() / 3));
      EXPECT_EQ(Digest.Value(), Vector.Crc64Nvme);
    }
  }
}

} // namespace
} // namespace md5b64
