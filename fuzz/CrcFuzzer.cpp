// SPDX-License-Identifier: MIT
// The CRCs on any bytes: every kernel this machine runs agrees with the plain one from any
// register and alignment; two pieces' CRCs combine into the whole's; pieces fed to a digest
// give the one-call CRC.
#include "FuzzCheck.h"
#include "coders/Crc.h"
#include "coders/internal/CrcKernels.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

using namespace md5b64;

namespace {

using internal::TCrcAlgorithm;

std::uint64_t Whole(TCrcAlgorithm Algorithm, std::string_view Bytes) {
  switch (Algorithm) {
  case TCrcAlgorithm::CRC32:
    return CRC32Of(Bytes);
  case TCrcAlgorithm::CRC32C:
    return CRC32COf(Bytes);
  default:
    return CRC64NVMEOf(Bytes);
  }
}

std::uint64_t Combined(TCrcAlgorithm Algorithm, std::uint64_t A, std::uint64_t B,
                       std::uint64_t LengthB) {
  switch (Algorithm) {
  case TCrcAlgorithm::CRC32:
    return CRC32Combine(static_cast<std::uint32_t>(A), static_cast<std::uint32_t>(B), LengthB);
  case TCrcAlgorithm::CRC32C:
    return CRC32CCombine(static_cast<std::uint32_t>(A), static_cast<std::uint32_t>(B), LengthB);
  default:
    return CRC64NVMECombine(A, B, LengthB);
  }
}

template <class TDigest> std::uint64_t InPieces(std::string_view Bytes, std::size_t Step) {
  TDigest Digest;
  for (std::size_t At = 0; At < Bytes.size(); At += Step)
    Digest.Update(Bytes.substr(At, Step));
  return Digest.Value();
}

} // namespace

// Input: the CRC, an alignment, eight bytes of register, a split point, then the message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 12)
    return 0;
  const auto Algorithm = static_cast<TCrcAlgorithm>(Data[0] % 3);
  const std::size_t Offset = Data[1] % 64;
  std::uint64_t Register = 0;
  std::memcpy(&Register, Data + 2, sizeof Register);
  const std::size_t SplitByte = Data[10] | std::size_t{Data[11]} << 8;
  Data += 12;
  Size -= 12;

  // The message at the chosen alignment, in a block that ends where it does, so that the
  // address sanitizer sees any read past it.
  const std::unique_ptr<std::uint8_t[]> Block(new std::uint8_t[Offset + Size + 1]);
  std::uint8_t* Message = Block.get() + Offset;
  if (Size != 0)
    std::memcpy(Message, Data, Size);
  const internal::TCrcModel& Model = internal::CrcModelOf(Algorithm);
  Register &= ~std::uint64_t{0} >> (64 - Model.Width);
  const std::uint64_t Plain = internal::CrcPortable(Model, Register, Message, Size);
  for (const internal::TKernelPath Path : internal::AllKernelPaths)
    if (internal::TCrcKernel* Kernel = internal::CrcKernel(Path))
      MD5B64_FUZZ_CHECK(Kernel(Model, Register, Message, Size) == Plain);

  const std::string_view Bytes(reinterpret_cast<const char*>(Message), Size);
  const std::uint64_t All = Whole(Algorithm, Bytes);
  const std::size_t Split = Size == 0 ? 0 : SplitByte % (Size + 1);
  MD5B64_FUZZ_CHECK(Combined(Algorithm, Whole(Algorithm, Bytes.substr(0, Split)),
                             Whole(Algorithm, Bytes.substr(Split)), Size - Split) == All);
  const std::size_t Step = 1 + SplitByte % 97;
  switch (Algorithm) {
  case TCrcAlgorithm::CRC32:
    MD5B64_FUZZ_CHECK(InPieces<TCRC32Digest>(Bytes, Step) == All);
    break;
  case TCrcAlgorithm::CRC32C:
    MD5B64_FUZZ_CHECK(InPieces<TCRC32CDigest>(Bytes, Step) == All);
    break;
  default:
    MD5B64_FUZZ_CHECK(InPieces<TCRC64NVMEDigest>(Bytes, Step) == All);
    break;
  }
  return 0;
}
