// SPDX-License-Identifier: MIT
// KernelDispatch: the processor's features as the C library found them, and the path each
// family of kernels takes. Built without vector flags.
#include "coders/internal/KernelPath.h"

#include "coders/internal/Base64Kernels.h"

#include <atomic>
#include <cstddef>
#include <iterator>

// The build defines MD5B64_MD5_LANES_X86 where it compiles the vector lanes (the Base64
// kernels' flags are in Base64Kernels.h).
#ifndef MD5B64_MD5_LANES_X86
#define MD5B64_MD5_LANES_X86 0
#endif
// And MD5B64_CRC_X86 where it compiles the CRC folding kernels, MD5B64_CRC_WIDE where the
// 512-bit one is among them.
#ifndef MD5B64_CRC_X86
#define MD5B64_CRC_X86 0
#endif
#ifndef MD5B64_CRC_WIDE
#define MD5B64_CRC_WIDE 0
#endif
// And MD5B64_SHA_X86 where it compiles the kernel of the SHA extensions.
#ifndef MD5B64_SHA_X86
#define MD5B64_SHA_X86 0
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
#define MD5B64_CPU_HAS_SHA() CPU_FEATURE_ACTIVE(SHA)
#else
#define MD5B64_CPU_HAS(Feature, Name) __builtin_cpu_supports(Name)
#if defined(__clang__)
// clang 14's check does not know "sha": CPUID leaf 7 is asked, only when a SHA path is.
#include <cpuid.h>
#define MD5B64_CPU_HAS_SHA() HasShaByCpuid()
#else
#define MD5B64_CPU_HAS_SHA() __builtin_cpu_supports("sha")
#endif
#endif
#endif

namespace md5b64::internal {
namespace {

// The processor features a path can need.
enum TFeature : unsigned {
  Avx2 = 1U << 0,
  Avx512F = 1U << 1,
  Avx512BW = 1U << 2,
  Avx512Vbmi = 1U << 3,
  Avx512VL = 1U << 4,
  Sse41 = 1U << 5,
  Pclmulqdq = 1U << 6,
  Vpclmulqdq = 1U << 7,
  // The SHA extensions with the SSSE3 and SSE4.1 their kernel uses beside them.
  ShaSsse3Sse41 = 1U << 8,
};

#if defined(__clang__) && defined(MD5B64_CPU_HAS) && MD5B64_SHA_X86
bool HasShaByCpuid() noexcept {
  unsigned Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
  return __get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx) != 0 && (Ebx & bit_SHA) != 0;
}
#endif

// The features among Wanted that the processor has.
unsigned ProcessorFeatures(unsigned Wanted) noexcept {
  unsigned Features = 0;
  // Asked only where a vector kernel was built, so that a build without any links no check.
#if defined(MD5B64_CPU_HAS) &&                                                                     \
    (MD5B64_BASE64_AVX2 || MD5B64_BASE64_AVX512 || MD5B64_MD5_LANES_X86 || MD5B64_CRC_X86)
  Features |= MD5B64_CPU_HAS(AVX2, "avx2") ? Avx2 : 0U;
  Features |= MD5B64_CPU_HAS(AVX512F, "avx512f") ? Avx512F : 0U;
  Features |= MD5B64_CPU_HAS(AVX512BW, "avx512bw") ? Avx512BW : 0U;
  Features |= MD5B64_CPU_HAS(AVX512_VBMI, "avx512vbmi") ? Avx512Vbmi : 0U;
  Features |= MD5B64_CPU_HAS(AVX512VL, "avx512vl") ? Avx512VL : 0U;
  Features |= MD5B64_CPU_HAS(SSE4_1, "sse4.1") ? Sse41 : 0U;
  Features |= MD5B64_CPU_HAS(PCLMULQDQ, "pclmul") ? Pclmulqdq : 0U;
  Features |= MD5B64_CPU_HAS(VPCLMULQDQ, "vpclmulqdq") ? Vpclmulqdq : 0U;
#endif
#if defined(MD5B64_CPU_HAS) && MD5B64_SHA_X86
  if ((Wanted & ShaSsse3Sse41) != 0 && MD5B64_CPU_HAS(SSSE3, "ssse3") &&
      MD5B64_CPU_HAS(SSE4_1, "sse4.1") && MD5B64_CPU_HAS_SHA())
    Features |= ShaSsse3Sse41;
#endif
  return Features & Wanted;
}

// What each family's path needs: that this build compiled its kernel, and the features.
struct TPathNeeds {
  bool Built;
  unsigned Features;
};

constexpr TPathNeeds None{false, 0};

constexpr TPathNeeds PathNeeds[4][std::size(AllKernelPaths)] = {
    // Base64: Portable, Avx2, Avx512, Pclmul, Vpclmul, ShaExtensions
    {{true, 0},
     {MD5B64_BASE64_AVX2 != 0, Avx2},
     {MD5B64_BASE64_AVX512 != 0, Avx512F | Avx512BW | Avx512Vbmi},
     None,
     None,
     None},
    // Md5Lanes: Portable, Avx2, Avx512, Pclmul, Vpclmul, ShaExtensions
    {{true, 0},
     {MD5B64_MD5_LANES_X86 != 0, Avx2},
     {MD5B64_MD5_LANES_X86 != 0, Avx512F},
     None,
     None,
     None},
    // Crc: Portable, Avx2, Avx512, Pclmul, Vpclmul, ShaExtensions
    {{true, 0},
     None,
     None,
     {MD5B64_CRC_X86 != 0, Pclmulqdq | Sse41},
     {MD5B64_CRC_WIDE != 0, Pclmulqdq | Sse41 | Avx512F | Avx512VL | Avx512BW | Vpclmulqdq},
     None},
    // Sha: Portable, Avx2, Avx512, Pclmul, Vpclmul, ShaExtensions
    {{true, 0}, None, None, None, None, {MD5B64_SHA_X86 != 0, ShaSsse3Sse41}},
};

// Per family, -1 until the first use. Asking twice gives the same answer, so two threads that
// both find -1 do no harm.
constinit std::atomic<int> Chosen[std::size(PathNeeds)] = {-1, -1, -1, -1};

std::atomic<int>& ChosenOf(TKernelFamily Family) noexcept {
  return Chosen[static_cast<std::size_t>(Family)];
}

} // namespace

bool HasKernelPath(TKernelFamily Family, TKernelPath Path) noexcept {
  const TPathNeeds& Needs =
      PathNeeds[static_cast<std::size_t>(Family)][static_cast<std::size_t>(Path)];
  return Needs.Built &&
         (Needs.Features == 0 || ProcessorFeatures(Needs.Features) == Needs.Features);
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
