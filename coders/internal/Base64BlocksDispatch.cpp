// SPDX-License-Identifier: MIT
// Base64BlocksDispatch: EncodeGroups and DecodeGroups take the widest kernel the processor
// runs, chosen once, and leave the rest, and short inputs, to the plain path.
#include "coders/internal/Base64Blocks.h"
#include "coders/internal/Base64Kernels.h"
#include "coders/internal/KernelPath.h"

#include <cstdint>

namespace md5b64::internal {

namespace {

TKernelPath Base64Path() noexcept {
  return KernelPath(TKernelFamily::Base64);
}

// How many of Count items the widest kernel this machine has takes (whole rounds only); the
// plain steps do the rest. Short inputs, such as the program's one digest, do not even ask
// for the path. A kernel the build leaves out is never called, so its lambda is never made.
template <std::size_t Avx512Minimum, std::size_t Avx2Minimum, class TAvx512, class TAvx2>
std::size_t WideDone(std::size_t Count, [[maybe_unused]] TAvx512 Avx512,
                     [[maybe_unused]] TAvx2 Avx2) noexcept {
  static_assert(Avx512Minimum <= Avx2Minimum);
  switch (Count >= Avx512Minimum ? Base64Path() : TKernelPath::Portable) {
#if MD5B64_BASE64_AVX512
  case TKernelPath::Avx512:
    return Avx512();
#endif
#if MD5B64_BASE64_AVX2
  case TKernelPath::Avx2:
    return Count >= Avx2Minimum ? Avx2() : 0;
#endif
  default:
    return 0;
  }
}

} // namespace

void EncodeGroups(const char* Table, const unsigned char* In, std::size_t Count,
                  char* Out) noexcept {
  const std::size_t Done = WideDone<EncodeAvx512Minimum, EncodeAvx2Minimum>(
      Count, [&] { return EncodeGroupsAvx512(Table, In, Count, Out); },
      [&] { return EncodeGroupsAvx2(Table, In, Count, Out); });
  EncodeGroupsPortable(Table, In + Done, Count - Done, Out + Done / 3 * 4);
}

void EncodeLines(const char* Table, const unsigned char* In, std::size_t Lines,
                 std::size_t LineBytes, char* Out) noexcept {
  if (Lines == 0)
    return;
  switch (Base64Path()) {
#if MD5B64_BASE64_AVX512
  case TKernelPath::Avx512:
    EncodeLinesAvx512(Table, In, Lines, LineBytes, Out);
    return;
#endif
#if MD5B64_BASE64_AVX2
  case TKernelPath::Avx2:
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
  const std::size_t Done = WideDone<DecodeAvx512Minimum, DecodeAvx2Minimum>(
      Count, [&] { return DecodeGroupsAvx512(Table, In, Count, Out); },
      [&] { return DecodeGroupsAvx2(Table, In, Count, Out); });
  // The rest, or from the round that held something else: group by group up to it.
  return Done + DecodeGroupsPortable(Table, In + Done, Count - Done, Out + Done / 4 * 3);
}

} // namespace md5b64::internal
