// SPDX-License-Identifier: MIT
// CrcFoldX86: the 128-bit folding by carry-less multiplication that both vector CRC kernels
// share (the 512-bit one ends with it). Included only by the kernels' own files, each built
// with its own instruction set flags: everything here has internal linkage, so that one
// file's copy is never called for the other's.
#ifndef MD5B64_CODERS_INTERNAL_CRCFOLDX86_H
#define MD5B64_CODERS_INTERNAL_CRCFOLDX86_H

#include "coders/internal/CrcKernels.h"

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace md5b64::internal {
namespace {

// A 128-bit block holds 16 bytes of the message as loaded, little-endian: its low half
// comes first in the message. Folding multiplies each half by x to the distance it moves,
// modulo P, in the constants' form (CrcModel.h): the low half by the first constant.

inline __m128i FoldConstants(const std::array<std::uint64_t, 2>& By) noexcept {
  return _mm_set_epi64x(static_cast<long long>(By[1]), static_cast<long long>(By[0]));
}

inline __m128i Fold(__m128i Block, __m128i By) noexcept {
  return _mm_xor_si128(_mm_clmulepi64_si128(Block, By, 0x00),
                       _mm_clmulepi64_si128(Block, By, 0x11));
}

inline __m128i Load128(const std::uint8_t* Data) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data));
}

/// The register of the 16 bytes of Block from zero, Block·x^Width mod P: modulo P', the same
/// times x^(64-Width), which is the register in the low Width bits of a 64-bit reflected value.
inline std::uint64_t Reduce(const TCrcModel& Model, __m128i Block) noexcept {
  // Block·x^64 = H·x^128 + L·x^64, H the first half: H folded by x^128 (x^127 and the x of the
  // carry-less product) onto L, which x^64 moves into the first half.
  const __m128i T = _mm_xor_si128(
      _mm_clmulepi64_si128(Block, _mm_cvtsi64_si128(static_cast<long long>(Model.Fold.Reduce)), 0),
      _mm_srli_si128(Block, 8));
  const auto First = static_cast<std::uint64_t>(_mm_cvtsi128_si64(T));     // x^127 .. x^64
  const auto Second = static_cast<std::uint64_t>(_mm_extract_epi64(T, 1)); // x^63 .. x^0
  // Barrett: the quotient floor(First·floor(x^128/P') / x^64), whose x^64 term gives First;
  // the product's extra x moves the rest one bit.
  const __m128i Mu =
      _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(First)),
                           _mm_cvtsi64_si128(static_cast<long long>(Model.Fold.Quotient)), 0);
  const std::uint64_t Quotient = First ^ (static_cast<std::uint64_t>(_mm_cvtsi128_si64(Mu)) << 1);
  // The remainder: Second less the quotient times P' modulo x^64 (the x^64 term of P' drops out).
  const __m128i Product =
      _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(Quotient)),
                           _mm_cvtsi64_si128(static_cast<long long>(Model.Fold.PolyLow)), 0);
  const auto Low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(Product));
  const auto High = static_cast<std::uint64_t>(_mm_extract_epi64(Product, 1));
  return Second ^ (High << 1 | Low >> 63);
}

/// The register after the message up to Last (a block congruent to all of it so far, ending
/// at Data), then Size bytes at Data: the 16-byte blocks folded in, the last block reduced,
/// the bytes after it through the tables.
inline std::uint64_t FoldTail(const TCrcModel& Model, __m128i Last, const std::uint8_t* Data,
                              std::size_t Size) noexcept {
  const __m128i By128 = FoldConstants(Model.Fold.By128);
  for (; Size >= 16; Data += 16, Size -= 16)
    Last = _mm_xor_si128(Fold(Last, By128), Load128(Data));
  return CrcPortable(Model, Reduce(Model, Last), Data, Size);
}

/// The first block of a message, with the register before it: a reflected CRC adds its
/// register into the first Width bits of the message.
inline __m128i FirstBlock(std::uint64_t Register, const std::uint8_t* Data) noexcept {
  return _mm_xor_si128(Load128(Data), _mm_cvtsi64_si128(static_cast<long long>(Register)));
}

/// The 128-bit kernel: eight blocks in flight (128 bytes a step), then one.
inline std::uint64_t Fold128Crc(const TCrcModel& Model, std::uint64_t Register,
                                const std::uint8_t* Data, std::size_t Size) noexcept {
  if (Size < 32)
    return CrcPortable(Model, Register, Data, Size);
  __m128i X0 = FirstBlock(Register, Data);
  if (Size < 128)
    return FoldTail(Model, X0, Data + 16, Size - 16);
  __m128i X1 = Load128(Data + 16), X2 = Load128(Data + 32), X3 = Load128(Data + 48);
  __m128i X4 = Load128(Data + 64), X5 = Load128(Data + 80), X6 = Load128(Data + 96);
  __m128i X7 = Load128(Data + 112);
  Data += 128;
  Size -= 128;
  const __m128i By1024 = FoldConstants(Model.Fold.By1024);
  for (; Size >= 128; Data += 128, Size -= 128) {
    X0 = _mm_xor_si128(Fold(X0, By1024), Load128(Data));
    X1 = _mm_xor_si128(Fold(X1, By1024), Load128(Data + 16));
    X2 = _mm_xor_si128(Fold(X2, By1024), Load128(Data + 32));
    X3 = _mm_xor_si128(Fold(X3, By1024), Load128(Data + 48));
    X4 = _mm_xor_si128(Fold(X4, By1024), Load128(Data + 64));
    X5 = _mm_xor_si128(Fold(X5, By1024), Load128(Data + 80));
    X6 = _mm_xor_si128(Fold(X6, By1024), Load128(Data + 96));
    X7 = _mm_xor_si128(Fold(X7, By1024), Load128(Data + 112));
  }
  const __m128i By128 = FoldConstants(Model.Fold.By128);
  X1 = _mm_xor_si128(Fold(X0, By128), X1);
  X2 = _mm_xor_si128(Fold(X1, By128), X2);
  X3 = _mm_xor_si128(Fold(X2, By128), X3);
  X4 = _mm_xor_si128(Fold(X3, By128), X4);
  X5 = _mm_xor_si128(Fold(X4, By128), X5);
  X6 = _mm_xor_si128(Fold(X5, By128), X6);
  X7 = _mm_xor_si128(Fold(X6, By128), X7);
  return FoldTail(Model, X7, Data, Size);
}

} // namespace
} // namespace md5b64::internal

#endif
