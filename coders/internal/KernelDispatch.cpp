// SPDX-License-Identifier: MIT
// KernelDispatch: the processor's features as the C library found them, and the path each
// family of kernels takes. Built without vector flags.
#include "coders/internal/KernelPath.h"

#include <atomic>
#include <cstddef>

// The build defines MD5B64_BASE64_AVX2 and MD5B64_BASE64_AVX512 to 1 where it compiles those
// Base64 kernels, and MD5B64_MD5_LANES_X86 where it compiles the vector lanes.
#ifndef MD5B64_BASE64_AVX2
#define MD5B64_BASE64_AVX2 0
#endif
#ifndef MD5B64_BASE64_AVX512
#define MD5B64_BASE64_AVX512 0
#endif
#ifndef MD5B64_MD5_LANES_X86
#define MD5B64_MD5_LANES_X86 0
#endif

// glibc's feature checks are declared with C's _Bool, which g++ takes in C++ and clang++ does
// not; clang uses its own check. The C library has asked the processor at start-up already.
// The compiler's own check would link a start-up step that asks again, a dozen CPUID
// instructions, each of which a virtual machine answers slowly: about a tenth of a whole run
// of the program.
#if defined(__x86_64__) || defined(__i386__)
#if defined(__GLIBC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define MD5B64_CPU_HAS(Feature, Name) CPU_FEATURE_ACTIVE(Feature)
#else
#define MD5B64_CPU_HAS(Feature, Name) __builtin_cpu_supports(Name)
#endif
#endif

namespace md5b64::internal {
namespace {

bool HasBase64(TKernelPath Path) noexcept {
  switch (Path) {
#if MD5B64_BASE64_AVX512
  case TKernelPath::Avx512:
    return MD5B64_CPU_HAS(AVX512F, "avx512f") && MD5B64_CPU_HAS(AVX512BW, "avx512bw") &&
           MD5B64_CPU_HAS(AVX512_VBMI, "avx512vbmi");
#endif
#if MD5B64_BASE64_AVX2
  case TKernelPath::Avx2:
    return MD5B64_CPU_HAS(AVX2, "avx2");
#endif
  case TKernelPath::Portable:
    return true;
  default:
    return false;
  }
}

bool HasMd5Lanes(TKernelPath Path) noexcept {
  switch (Path) {
#if MD5B64_MD5_LANES_X86
  case TKernelPath::Avx512:
    return MD5B64_CPU_HAS(AVX512F, "avx512f");
  case TKernelPath::Avx2:
    return MD5B64_CPU_HAS(AVX2, "avx2");
#endif
  case TKernelPath::Portable:
    return true;
  default:
    return false;
  }
}

// Per family, -1 until the first use. Asking twice gives the same answer, so two threads that
// both find -1 do no harm.
constinit std::atomic<int> Chosen[2] = {-1, -1};

std::atomic<int>& ChosenOf(TKernelFamily Family) noexcept {
  return Chosen[static_cast<std::size_t>(Family)];
}

} // namespace

bool HasKernelPath(TKernelFamily Family, TKernelPath Path) noexcept {
  return Family == TKernelFamily::Base64 ? HasBase64(Path) : HasMd5Lanes(Path);
}

TKernelPath KernelPath(TKernelFamily Family) noexcept {
  int Path = ChosenOf(Family).load(std::memory_order_relaxed);
  if (Path < 0) {
    Path = static_cast<int>(TKernelPath::Portable);
    for (TKernelPath Wider : AllKernelPaths)
      if (HasKernelPath(Family, Wider))
        Path = static_cast<int>(Wider);
    ChosenOf(Family).store(Path, std::memory_order_relaxed);
  }
  return static_cast<TKernelPath>(Path);
}

bool SetKernelPath(TKernelFamily Family, TKernelPath Path) noexcept {
  if (!HasKernelPath(Family, Path))
    return false;
  ChosenOf(Family).store(static_cast<int>(Path), std::memory_order_relaxed);
  return true;
}

} // namespace md5b64::internal
