// SPDX-License-Identifier: MIT
// Base64BlocksDispatch: EncodeGroups and DecodeGroups take the widest kernel the processor
// runs, chosen once, and leave the rest, and short inputs, to the plain path.
#include "coders/internal/Base64Blocks.h"
#include "coders/internal/Base64Kernels.h"

#include <atomic>
#include <cstdint>

#if MD5B64_BASE64_AVX2 || MD5B64_BASE64_AVX512
// glibc's feature checks are declared with C's _Bool, which g++ takes in C++ and clang++ does
// not; clang uses its own check. The C library has asked the processor at start-up already.
// The compiler's own check would link a start-up step that asks again, a dozen CPUID
// instructions, each of which a virtual machine answers slowly: about a tenth of a whole run
// of the program.
#if defined(__GLIBC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define MD5B64_BASE64_CPU(Feature, Name) CPU_FEATURE_ACTIVE(Feature)
#else
#define MD5B64_BASE64_CPU(Feature, Name) __builtin_cpu_supports(Name)
#endif
#endif

namespace md5b64::internal {

namespace {

bool Has(TBase64Path Path) noexcept {
  switch (Path) {
#if MD5B64_BASE64_AVX512
  case TBase64Path::Avx512Vbmi:
    return MD5B64_BASE64_CPU(AVX512F, "avx512f") && MD5B64_BASE64_CPU(AVX512BW, "avx512bw") &&
           MD5B64_BASE64_CPU(AVX512_VBMI, "avx512vbmi");
#endif
#if MD5B64_BASE64_AVX2
  case TBase64Path::Avx2:
    return MD5B64_BASE64_CPU(AVX2, "avx2");
#endif
  case TBase64Path::Portable:
    return true;
  default:
    return false;
  }
}

TBase64Path Widest() noexcept {
  for (TBase64Path Path : {TBase64Path::Avx512Vbmi, TBase64Path::Avx2})
    if (Has(Path))
      return Path;
  return TBase64Path::Portable;
}

// -1 until the first use. Asking twice gives the same answer, so two threads that both find
// -1 do no harm.
std::atomic<int> ChosenPath{-1};

} // namespace

TBase64Path Base64Path() noexcept {
  int Path = ChosenPath.load(std::memory_order_relaxed);
  if (Path < 0) {
    Path = static_cast<int>(Widest());
    ChosenPath.store(Path, std::memory_order_relaxed);
  }
  return static_cast<TBase64Path>(Path);
}

bool HasBase64Path(TBase64Path Path) noexcept {
  return Has(Path);
}

bool SetBase64Path(TBase64Path Path) noexcept {
  if (!Has(Path))
    return false;
  ChosenPath.store(static_cast<int>(Path), std::memory_order_relaxed);
  return true;
}

void EncodeGroups(const char* Table, const unsigned char* In, std::size_t Count,
                  char* Out) noexcept {
  std::size_t Done = 0;
  // Short inputs, such as the program's one digest, do not even ask for the path.
  static_assert(EncodeAvx512Minimum <= EncodeAvx2Minimum);
  switch (Count >= EncodeAvx512Minimum ? Base64Path() : TBase64Path::Portable) {
#if MD5B64_BASE64_AVX512
  case TBase64Path::Avx512Vbmi:
    if (Count >= EncodeAvx512Minimum)
      Done = EncodeGroupsAvx512(Table, In, Count, Out);
    break;
#endif
#if MD5B64_BASE64_AVX2
  case TBase64Path::Avx2:
    if (Count >= EncodeAvx2Minimum)
      Done = EncodeGroupsAvx2(Table, In, Count, Out);
    break;
#endif
  default:
    break;
  }
  EncodeGroupsPortable(Table, In + Done, Count - Done, Out + Done / 3 * 4);
}

void EncodeLines(const char* Table, const unsigned char* In, std::size_t Lines,
                 std::size_t LineBytes, char* Out) noexcept {
  if (Lines == 0)
    return;
  switch (Base64Path()) {
#if MD5B64_BASE64_AVX512
  case TBase64Path::Avx512Vbmi:
    EncodeLinesAvx512(Table, In, Lines, LineBytes, Out);
    return;
#endif
#if MD5B64_BASE64_AVX2
  case TBase64Path::Avx2:
    // Lines shorter than a half round are not worth its set-up.
    if (LineBytes >= 12) {
      EncodeLinesAvx2(Table, In, Lines, LineBytes, Out);
      return;
    }
    break;
#endif
  default:
    break;
  }
  EncodeLinesPortable(Table, In, Lines, LineBytes, Out);
}

std::size_t DecodeGroups(const std::uint8_t* Table, const char* In, std::size_t Count,
                         std::uint8_t* Out) noexcept {
  std::size_t Done = 0;
  static_assert(DecodeAvx512Minimum <= DecodeAvx2Minimum);
  switch (Count >= DecodeAvx512Minimum ? Base64Path() : TBase64Path::Portable) {
#if MD5B64_BASE64_AVX512
  case TBase64Path::Avx512Vbmi:
    if (Count >= DecodeAvx512Minimum)
      Done = DecodeGroupsAvx512(Table, In, Count, Out);
    break;
#endif
#if MD5B64_BASE64_AVX2
  case TBase64Path::Avx2:
    if (Count >= DecodeAvx2Minimum)
      Done = DecodeGroupsAvx2(Table, In, Count, Out);
    break;
#endif
  default:
    break;
  }
  // The rest, or from the round that held something else: group by group up to it.
  return Done + DecodeGroupsPortable(Table, In + Done, Count - Done, Out + Done / 4 * 3);
}

} // namespace md5b64::internal
