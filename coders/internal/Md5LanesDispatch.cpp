// SPDX-License-Identifier: MIT
// The lane kernels by path, and the call through the path KernelPath chose.
#include "coders/internal/Md5Lanes.h"

#include <bit>

// The build defines MD5B64_MD5_LANES_X86 where it compiles the vector kernels (x86 with g++
// or clang, not MinGW).

namespace md5b64::internal {

TMd5LanesKernel* Md5LanesKernel(TKernelPath Path) noexcept {
  if (!HasKernelPath(TKernelFamily::Md5Lanes, Path))
    return nullptr;
#if MD5B64_MD5_LANES_X86
  if (Path == TKernelPath::Avx512)
    return Md5LanesAvx512;
  if (Path == TKernelPath::Avx2)
    return Md5LanesAvx2;
#endif
  return Md5LanesPortable;
}

void Md5LanesCompress(TMd5LaneStates& States, const unsigned char* const* Data, TMd5LaneMask Active,
                      std::size_t Blocks) noexcept {
  if (Blocks == 0 || Active == 0)
    return;
  const TKernelPath Path =
      std::popcount(Active) == 1 ? TKernelPath::Portable : KernelPath(TKernelFamily::Md5Lanes);
  switch (Path) {
#if MD5B64_MD5_LANES_X86
  case TKernelPath::Avx512:
    Md5LanesAvx512(States, Data, Active, Blocks);
    return;
  case TKernelPath::Avx2:
    Md5LanesAvx2(States, Data, Active, Blocks);
    return;
#endif
  default:
    Md5LanesPortable(States, Data, Active, Blocks);
    return;
  }
}

} // namespace md5b64::internal
