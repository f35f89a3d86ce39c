// SPDX-License-Identifier: MIT
// The choice of lane kernel: the widest this build and processor have, asked once.
#include "coders/internal/Md5Lanes.h"

#include "coders/internal/KernelChoice.h"

#include <bit>

// The build defines MD5B64_MD5_LANES_X86 where it compiles the vector kernels (x86 with g++
// or clang, not MinGW).

namespace md5b64::internal {
namespace {

bool Has(TMd5LanesPath Path) noexcept {
  switch (Path) {
#if MD5B64_MD5_LANES_X86
  case TMd5LanesPath::Avx512:
    return MD5B64_CPU_HAS(AVX512F, "avx512f");
  case TMd5LanesPath::Avx2:
    return MD5B64_CPU_HAS(AVX2, "avx2");
#endif
  case TMd5LanesPath::Portable:
    return true;
  default:
    return false;
  }
}

constinit TKernelChoice<TMd5LanesPath, Has, TMd5LanesPath::Avx512, TMd5LanesPath::Avx2> Choice;

} // namespace

TMd5LanesPath Md5LanesPath() noexcept {
  return Choice.Path();
}

TMd5LanesKernel* Md5LanesKernel(TMd5LanesPath Path) noexcept {
  if (!Has(Path))
    return nullptr;
#if MD5B64_MD5_LANES_X86
  if (Path == TMd5LanesPath::Avx512)
    return Md5LanesAvx512;
  if (Path == TMd5LanesPath::Avx2)
    return Md5LanesAvx2;
#endif
  return Md5LanesPortable;
}

bool HasMd5LanesPath(TMd5LanesPath Path) noexcept {
  return Has(Path);
}

bool SetMd5LanesPath(TMd5LanesPath Path) noexcept {
  return Choice.Choose(Path);
}

void Md5LanesCompress(TMd5LaneStates& States, const unsigned char* const* Data, TMd5LaneMask Active,
                      std::size_t Blocks) noexcept {
  if (Blocks == 0 || Active == 0)
    return;
  const TMd5LanesPath Path = std::popcount(Active) == 1 ? TMd5LanesPath::Portable : Md5LanesPath();
  switch (Path) {
#if MD5B64_MD5_LANES_X86
  case TMd5LanesPath::Avx512:
    Md5LanesAvx512(States, Data, Active, Blocks);
    return;
  case TMd5LanesPath::Avx2:
    Md5LanesAvx2(States, Data, Active, Blocks);
    return;
#endif
  default:
    Md5LanesPortable(States, Data, Active, Blocks);
    return;
  }
}

} // namespace md5b64::internal
