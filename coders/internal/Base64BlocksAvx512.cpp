// SPDX-License-Identifier: MIT
// Base64BlocksAvx512: the AVX-512 VBMI kernels of the bulk Base64 coding, 48 bytes or 64
// characters a round. A byte permutation looks up any 64-entry table, and a two-source one
// any 128-entry table, in one instruction: the tables stay whatever the caller gives. This
// file alone is built for AVX-512; the dispatch calls it only where the processor has it.
#include "coders/internal/Base64Kernels.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

// As for the AVX2 kernels: nothing with inline functions that another file could also use
// is included, so that no plain code ends up with this file's copy.
#if !defined(__AVX512F__) || !defined(__AVX512BW__) || !defined(__AVX512VBMI__)
#error "Base64BlocksAvx512.cpp must be built with AVX-512 F, BW and VBMI (see CMakeLists.txt)"
#endif

namespace md5b64::internal {

namespace {

// The byte orders of the two kernels, as tables of 64 indices. Plain arrays: a standard
// container's member functions, built here for AVX-512, could be the copy that the linker
// keeps for every file.
struct TOrder {
  std::uint8_t Bytes[64];
};

// Each 32-bit lane gets the bytes b1 b0 b2 b1 of its group of three: every 6-bit value
// then lies within eight bits that one multishift can pick out.
constexpr TOrder SpreadOrder = [] {
  TOrder Order{};
  for (std::size_t Group = 0; Group < 16; ++Group) {
    const auto First = static_cast<std::uint8_t>(3 * Group);
    Order.Bytes[4 * Group] = static_cast<std::uint8_t>(First + 1);
    Order.Bytes[4 * Group + 1] = First;
    Order.Bytes[4 * Group + 2] = static_cast<std::uint8_t>(First + 2);
    Order.Bytes[4 * Group + 3] = static_cast<std::uint8_t>(First + 1);
  }
  return Order;
}();

// The three bytes of each 24-bit group, most significant first, packed together; the last
// 16 places are never stored.
constexpr TOrder PackOrder = [] {
  TOrder Order{};
  for (std::size_t Group = 0; Group < 16; ++Group)
    for (std::size_t K = 0; K < 3; ++K)
      Order.Bytes[3 * Group + K] = static_cast<std::uint8_t>(4 * Group + 2 - K);
  return Order;
}();

// Each byte from the place below it, for the reverse table's first vector.
constexpr TOrder UpOneOrder = [] {
  TOrder Order{};
  for (std::size_t At = 1; At < 64; ++At)
    Order.Bytes[At] = static_cast<std::uint8_t>(At - 1);
  return Order;
}();

__m512i LoadOrder(const TOrder& Order) noexcept {
  return _mm512_loadu_si512(Order.Bytes);
}

// The all-lanes forms of g++ 12 start from an undefined vector that its own warnings take for
// an uninitialised one; the zero-masked forms with every lane on are the same instructions.
constexpr __mmask64 AllBytes = ~__mmask64{0};

__m512i Permute(__m512i Index, __m512i Bytes) noexcept {
  return _mm512_maskz_permutexvar_epi8(AllBytes, Index, Bytes);
}

__m512i Multishift(__m512i Shifts, __m512i Bytes) noexcept {
  return _mm512_maskz_multishift_epi64_epi8(AllBytes, Shifts, Bytes);
}

// The mask of the first Count bytes of a vector, Count at most 64.
__mmask64 FirstBytes(std::size_t Count) noexcept {
  return Count >= 64 ? AllBytes : (__mmask64{1} << Count) - 1;
}

struct TEncodeKernel {
  __m512i Alphabet;
  __m512i Spread;
  // In b1 b0 b2 b1, read as a 32-bit number, the four values start at bits 10, 4, 22 and 16;
  // for the upper lane of each 64 bits, 32 more.
  __m512i Shifts = _mm512_set1_epi64(0x3036242A1016040A);

  explicit TEncodeKernel(const char* Table) noexcept
      : Alphabet(_mm512_loadu_si512(Table)), Spread(LoadOrder(SpreadOrder)) {}

  // Sixteen groups from the first 48 bytes of Bytes; the permutation reads only the low six
  // bits of each value.
  __m512i Characters(__m512i Bytes) const noexcept {
    const __m512i Values = Multishift(Shifts, Permute(Spread, Bytes));
    return Permute(Values, Alphabet);
  }
};

} // namespace

std::size_t EncodeGroupsAvx512(const char* Table, const unsigned char* In, std::size_t Count,
                               char* Out) noexcept {
  const TEncodeKernel Kernel(Table);
  const std::size_t Whole = Count / 3 * 3;
  const auto Masked = [&](std::size_t Groups) noexcept {
    const __m512i Bytes = _mm512_maskz_loadu_epi8(FirstBytes(3 * Groups), In);
    _mm512_mask_storeu_epi8(Out, FirstBytes(4 * Groups), Kernel.Characters(Bytes));
    In += 3 * Groups;
    Out += 4 * Groups;
  };
  // A store that straddles two cache lines costs about two: the first groups bring the
  // output to a line's start where its address allows.
  std::size_t Left = Whole / 3;
  if (const auto Offset = reinterpret_cast<std::uintptr_t>(Out) % 64; Offset % 4 == 0 && Left > 16)
    if (const std::size_t Lead = (64 - Offset) % 64 / 4; Lead > 0) {
      Masked(Lead);
      Left -= Lead;
    }
  // Whole loads while 64 bytes remain; a masked load reads nothing past the input.
  for (; Left >= 22; Left -= 16, In += 48, Out += 64)
    _mm512_storeu_si512(Out, Kernel.Characters(_mm512_loadu_si512(In)));
  for (; Left > 0; Left -= Left < 16 ? Left : 16)
    Masked(Left < 16 ? Left : 16);
  return Whole;
}

void EncodeLinesAvx512(const char* Table, const unsigned char* In, std::size_t Lines,
                       std::size_t LineBytes, char* Out) noexcept {
  const TEncodeKernel Kernel(Table);
  const std::size_t Rounds = LineBytes / 48, Rest = LineBytes / 3 % 16;
  const unsigned char* const End = In + Lines * LineBytes;
  // CR at every even place and LF at every odd one: the break after Rest groups starts at an
  // even place, so one blend puts it in.
  const __m512i Breaks = _mm512_set1_epi16(0x0A0D);
  const __mmask64 BreakAt = __mmask64{3} << (4 * Rest);
  const __mmask64 RestBytes = FirstBytes(3 * Rest), RestChars = FirstBytes(4 * Rest + 2);
  // A whole load where 64 bytes remain; a masked one reads nothing past the input.
  const auto Load = [&](__mmask64 Wanted) noexcept {
    return End - In >= 64 ? _mm512_loadu_si512(In) : _mm512_maskz_loadu_epi8(Wanted, In);
  };
  for (; Lines > 0; --Lines) {
    for (std::size_t Round = 0; Round < Rounds; ++Round, In += 48, Out += 64)
      _mm512_storeu_si512(Out, Kernel.Characters(Load(FirstBytes(48))));
    const __m512i Last = Rest == 0 ? Breaks : Kernel.Characters(Load(RestBytes));
    _mm512_mask_storeu_epi8(Out, RestChars, _mm512_mask_blend_epi8(BreakAt, Last, Breaks));
    In += 3 * Rest;
    Out += 4 * Rest + 2;
  }
}

namespace {

// The reverse table by code, 0 to 127, in two vectors. Code 0 has no entry, and entries of
// 64 or more are no 6-bit values: both get their top bit set, which marks a character for
// the checked path.
struct TDecodeKernel {
  __m512i Low;
  __m512i High;
  __m512i Pack = LoadOrder(PackOrder);

  explicit TDecodeKernel(const std::uint8_t* Table) noexcept {
    // Codes 0 to 63 are entries -1 to 62: each byte moved up one place, and code 0 zeroed.
    const __m512i Lower = _mm512_maskz_permutexvar_epi8(~__mmask64{1}, LoadOrder(UpOneOrder),
                                                        _mm512_loadu_si512(Table));
    const __m512i Upper = _mm512_loadu_si512(Table + 63);
    const __m512i Top = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i Largest = _mm512_set1_epi8(63);
    Low = _mm512_mask_blend_epi8(_mm512_cmpgt_epu8_mask(Lower, Largest) | 1U, Lower, Top);
    High = _mm512_mask_blend_epi8(_mm512_cmpgt_epu8_mask(Upper, Largest), Upper, Top);
  }

  // The groups of the characters In holds where Codes is set (whole groups), into the first
  // bytes of the result; false when a character there is not for this path.
  bool Bytes(__m512i Codes, __mmask64 Used, __m512i& Result) const noexcept {
    // A code above 127 has its own top bit set; the permutation reads its low seven.
    const __m512i Values = _mm512_permutex2var_epi8(Low, Codes, High);
    if ((_mm512_movepi8_mask(_mm512_or_si512(Codes, Values)) & Used) != 0)
      return false;
    // Pairs of values into 12 bits, pairs of those into the 24 bits of a group.
    const __m512i Twelve = _mm512_maddubs_epi16(Values, _mm512_set1_epi32(0x01400140));
    const __m512i Groups = _mm512_madd_epi16(Twelve, _mm512_set1_epi32(0x00011000));
    Result = Permute(Pack, Groups);
    return true;
  }
};

} // namespace

std::size_t DecodeGroupsAvx512(const std::uint8_t* Table, const char* In, std::size_t Count,
                               std::uint8_t* Out) noexcept {
  const TDecodeKernel Kernel(Table);
  std::size_t Done = 0;
  __m512i Result;
  // A whole store writes 64 bytes for 48: 16 bytes of room, six groups, must follow.
  for (; Count - Done >= 64 + 24; Done += 64) {
    if (!Kernel.Bytes(_mm512_loadu_si512(In + Done), AllBytes, Result))
      return Done;
    _mm512_storeu_si512(Out + Done / 4 * 3, Result);
  }
  for (; Count - Done >= 4;) {
    const std::size_t Groups = (Count - Done) / 4 < 16 ? (Count - Done) / 4 : 16;
    const __mmask64 Used = FirstBytes(4 * Groups);
    if (!Kernel.Bytes(_mm512_maskz_loadu_epi8(Used, In + Done), Used, Result))
      return Done;
    _mm512_mask_storeu_epi8(Out + Done / 4 * 3, FirstBytes(3 * Groups), Result);
    Done += 4 * Groups;
  }
  return Done;
}

} // namespace md5b64::internal
