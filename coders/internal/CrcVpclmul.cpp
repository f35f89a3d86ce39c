// SPDX-License-Identifier: MIT
// The 512-bit CRC kernel: VPCLMULQDQ folding of eight 512-bit blocks at once (512 bytes a
// step), then four, then one, ending with the 128-bit folding. Built with the AVX-512 and
// VPCLMULQDQ flags and called only where the processor has them.
#include "coders/internal/CrcFoldX86.h"

namespace md5b64::internal {
namespace {

inline __m512i Fold512(__m512i Block, __m512i By) noexcept {
  return _mm512_xor_si512(_mm512_clmulepi64_epi128(Block, By, 0x00),
                          _mm512_clmulepi64_epi128(Block, By, 0x11));
}

// Folded and the next block added in one step: 0x96 is the three-way exclusive or.
inline __m512i FoldAdd512(__m512i Block, __m512i By, __m512i Next) noexcept {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(Block, By, 0x00),
                                   _mm512_clmulepi64_epi128(Block, By, 0x11), Next, 0x96);
}

inline __m512i Load512(const std::uint8_t* Data) noexcept {
  return _mm512_loadu_si512(Data);
}

// The all-lanes forms of g++ 12 start from an undefined vector that its own warnings take for
// an uninitialised one; the zero-masked forms with every lane on are the same instructions.
inline __m512i Broadcast(__m128i Lane) noexcept {
  return _mm512_maskz_broadcast_i32x4(0xFFFF, Lane);
}

template <int Index> __m128i LaneOf(__m512i Block) noexcept {
  return _mm512_maskz_extracti32x4_epi32(0xF, Block, Index);
}

} // namespace

std::uint64_t CrcVpclmul(const TCrcModel& Model, std::uint64_t Register, const std::uint8_t* Data,
                         std::size_t Size) noexcept {
  if (Size < 512)
    return Fold128Crc(Model, Register, Data, Size);
  __m512i Z0 = _mm512_xor_si512(
      Load512(Data), _mm512_zextsi128_si512(_mm_cvtsi64_si128(static_cast<long long>(Register))));
  __m512i Z1 = Load512(Data + 64), Z2 = Load512(Data + 128), Z3 = Load512(Data + 192);
  Data += 256;
  Size -= 256;
  const __m512i By2048 = Broadcast(FoldConstants(Model.Fold.By2048));
  if (Size >= 768) {
    // Eight blocks in flight while 512 bytes remain: the products' latency is hidden better.
    __m512i Z4 = Load512(Data), Z5 = Load512(Data + 64), Z6 = Load512(Data + 128);
    __m512i Z7 = Load512(Data + 192);
    Data += 256;
    Size -= 256;
    const __m512i By4096 = Broadcast(FoldConstants(Model.Fold.By4096));
    for (; Size >= 512; Data += 512, Size -= 512) {
      Z0 = FoldAdd512(Z0, By4096, Load512(Data));
      Z1 = FoldAdd512(Z1, By4096, Load512(Data + 64));
      Z2 = FoldAdd512(Z2, By4096, Load512(Data + 128));
      Z3 = FoldAdd512(Z3, By4096, Load512(Data + 192));
      Z4 = FoldAdd512(Z4, By4096, Load512(Data + 256));
      Z5 = FoldAdd512(Z5, By4096, Load512(Data + 320));
      Z6 = FoldAdd512(Z6, By4096, Load512(Data + 384));
      Z7 = FoldAdd512(Z7, By4096, Load512(Data + 448));
    }
    Z0 = FoldAdd512(Z0, By2048, Z4);
    Z1 = FoldAdd512(Z1, By2048, Z5);
    Z2 = FoldAdd512(Z2, By2048, Z6);
    Z3 = FoldAdd512(Z3, By2048, Z7);
  }
  for (; Size >= 256; Data += 256, Size -= 256) {
    Z0 = FoldAdd512(Z0, By2048, Load512(Data));
    Z1 = FoldAdd512(Z1, By2048, Load512(Data + 64));
    Z2 = FoldAdd512(Z2, By2048, Load512(Data + 128));
    Z3 = FoldAdd512(Z3, By2048, Load512(Data + 192));
  }
  const __m512i By512 = Broadcast(FoldConstants(Model.Fold.By512));
  Z1 = _mm512_xor_si512(Fold512(Z0, By512), Z1);
  Z2 = _mm512_xor_si512(Fold512(Z1, By512), Z2);
  Z3 = _mm512_xor_si512(Fold512(Z2, By512), Z3);
  for (; Size >= 64; Data += 64, Size -= 64)
    Z3 = FoldAdd512(Z3, By512, Load512(Data));
  // The four 128-bit lanes, first to last, into one.
  const __m128i By128 = FoldConstants(Model.Fold.By128);
  __m128i X = LaneOf<0>(Z3);
  X = _mm_xor_si128(Fold(X, By128), LaneOf<1>(Z3));
  X = _mm_xor_si128(Fold(X, By128), LaneOf<2>(Z3));
  X = _mm_xor_si128(Fold(X, By128), LaneOf<3>(Z3));
  return FoldTail(Model, X, Data, Size);
}

} // namespace md5b64::internal
