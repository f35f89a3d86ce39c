// SPDX-License-Identifier: MIT
// The CRC kernels by path, and the call through the path KernelPath chose.
#include "coders/internal/CrcKernels.h"

namespace md5b64::internal {

TCrcKernel* CrcKernel(TKernelPath Path) noexcept {
  if (Path != TKernelPath::Portable)
    return nullptr;
  return CrcPortable;
}

std::uint64_t CrcUpdate(TCrcAlgorithm Algorithm, std::uint64_t Crc, const std::uint8_t* Data,
                        std::size_t Size) noexcept {
  const TCrcModel& Model = CrcModelOf(Algorithm);
  // Init and final xor are all ones: the register is the CRC inverted.
  const std::uint64_t Ones = ~std::uint64_t{0} >> (64 - Model.Width);
  return CrcPortable(Model, Crc ^ Ones, Data, Size) ^ Ones;
}

} // namespace md5b64::internal
