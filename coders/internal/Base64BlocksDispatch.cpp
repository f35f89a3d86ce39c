// SPDX-License-Identifier: MIT
// Base64BlocksDispatch: EncodeGroups and DecodeGroups take the widest kernel the processor
// runs, chosen once, and leave the rest, and short inputs, to the plain path.
#include "coders/internal/Base64Blocks.h"
#include "coders/internal/Base64Kernels.h"
#include "coders/internal/KernelChoice.h"

#include <cstdint>

namespace md5b64::internal {

namespace {

bool Has(TBase64Path Path) noexcept {
  switch (Path) {
#if MD5B64_BASE64_AVX512
  case TBase64Path::Avx512Vbmi:
    return MD5B64_CPU_HAS(AVX512F, "avx512f") && MD5B64_CPU_HAS(AVX512BW, "avx512bw") &&
           MD5B64_CPU_HAS(AVX512_VBMI, "avx512vbmi");
#endif
#if MD5B64_BASE64_AVX2
  case TBase64Path::Avx2:
    return MD5B64_CPU_HAS(AVX2, "avx2");
#endif
  case TBase64Path::Portable:
    return true;
  default:
    return false;
  }
}

constinit TKernelChoice<TBase64Path, Has, TBase64Path::Avx512Vbmi, TBase64Path::Avx2> Choice;

} // namespace

TBase64Path Base64Path() noexcept {
  return Choice.Path();
}

bool HasBase64Path(TBase64Path Path) noexcept {
  return Has(Path);
}

bool SetBase64Path(TBase64Path Path) noexcept {
  return Choice.Choose(Path);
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
