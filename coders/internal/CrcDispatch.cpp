// SPDX-License-Identifier: MIT
// The CRC kernels by path, and the call through the path KernelPath chose.
#include "coders/internal/CrcKernels.h"

// The build defines MD5B64_CRC_X86 where it compiles the folding kernels (x86-64 with g++ or
// clang), and MD5B64_CRC_WIDE where the 512-bit one is among them (not MinGW).

namespace md5b64::internal {

TCrcKernel* CrcKernel(TKernelPath Path) noexcept {
  if (!HasKernelPath(TKernelFamily::Crc, Path))
    return nullptr;
#if MD5B64_CRC_WIDE
  if (Path == TKernelPath::Vpclmul)
    return CrcVpclmul;
#endif
#if MD5B64_CRC_X86
  if (Path == TKernelPath::Pclmul)
    return CrcPclmul;
#endif
  return CrcPortable;
}

std::uint64_t CrcUpdate(TCrcAlgorithm Algorithm, std::uint64_t Crc, const std::uint8_t* Data,
                        std::size_t Size) noexcept {
  const TCrcModel& Model = CrcModelOf(Algorithm);
  // Init and final xor are all ones: the register is the CRC inverted.
  const std::uint64_t Ones = ~std::uint64_t{0} >> (64 - Model.Width);
  const std::uint64_t Register = Crc ^ Ones;
  switch (KernelPath(TKernelFamily::Crc)) {
#if MD5B64_CRC_WIDE
  case TKernelPath::Vpclmul:
    return CrcVpclmul(Model, Register, Data, Size) ^ Ones;
#endif
#if MD5B64_CRC_X86
  case TKernelPath::Pclmul:
    return CrcPclmul(Model, Register, Data, Size) ^ Ones;
#endif
  default:
    return CrcPortable(Model, Register, Data, Size) ^ Ones;
  }
}

} // namespace md5b64::internal
