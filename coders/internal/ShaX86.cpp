// SPDX-License-Identifier: MIT
// ShaX86: SHA-1 and SHA-256 with the x86 SHA extensions. Built with -msha -mssse3 -msse4.1
// and called only where the processor has all three. Each 128-bit message vector holds four
// schedule words; the sixteen (SHA-256) or twenty (SHA-1) groups of four rounds are unrolled
// at compile time, so that the ring of four message vectors stays in registers and SHA1RNDS4
// gets its round function as a constant.
#include "coders/internal/ShaBlocks.h"

#include <immintrin.h>

#include <utility>

namespace md5b64::internal {
namespace {

__m128i Load(const std::uint8_t* Bytes) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes));
}

// SHA-256's instructions take the words in message order in the lanes 0 to 3, each read most
// significant byte first.
__m128i LoadSha256Words(const std::uint8_t* Bytes) noexcept {
  return _mm_shuffle_epi8(Load(Bytes), _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL));
}

// SHA-1's take the first word in lane 3: the 16 bytes reversed.
__m128i LoadSha1Words(const std::uint8_t* Bytes) noexcept {
  return _mm_shuffle_epi8(Load(Bytes), _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL));
}

// Four rounds of SHA-256 on the words of group G (W[4G] to W[4G+3]), making the words first
// from the ring M once the block's own are used up:
// W[t] = sigma1(W[t-2]) + W[t-7] + sigma0(W[t-15]) + W[t-16].
template <std::size_t G>
void Sha256Group(__m128i (&M)[4], __m128i& Abef, __m128i& Cdgh,
                 const std::uint8_t* Block) noexcept {
  if constexpr (G < 4) {
    M[G] = LoadSha256Words(Block + 16 * G);
  } else {
    __m128i& Words = M[G % 4]; // W[t-16..t-13] until replaced
    const __m128i Previous = M[(G + 3) % 4], Before = M[(G + 2) % 4];
    const __m128i Partial = _mm_add_epi32(_mm_sha256msg1_epu32(Words, M[(G + 1) % 4]),
                                          _mm_alignr_epi8(Previous, Before, 4)); // + W[t-7..]
    Words = _mm_sha256msg2_epu32(Partial, Previous);
  }
  const __m128i WordsAndConstants = _mm_add_epi32(
      M[G % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(Sha256Constants + 4 * G)));
  // Two rounds each; the state that went in becomes the other half of the next.
  Cdgh = _mm_sha256rnds2_epu32(Cdgh, Abef, WordsAndConstants);
  Abef = _mm_sha256rnds2_epu32(Abef, Cdgh, _mm_shuffle_epi32(WordsAndConstants, 0x0e));
}

// Four rounds of SHA-1 on group G: W[t] = rotl1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]). E of
// these rounds is A of four rounds before turned by 30 bits, which SHA1NEXTE adds to the
// first word; the first group adds the chain's E itself.
template <std::size_t G>
void Sha1Group(__m128i (&M)[4], __m128i& Abcd, __m128i& Earlier, __m128i ChainE,
               const std::uint8_t* Block) noexcept {
  if constexpr (G < 4) {
    M[G] = LoadSha1Words(Block + 16 * G);
  } else {
    __m128i& Words = M[G % 4];
    const __m128i Partial =
        _mm_xor_si128(_mm_sha1msg1_epu32(Words, M[(G + 1) % 4]), M[(G + 2) % 4]);
    Words = _mm_sha1msg2_epu32(Partial, M[(G + 3) % 4]);
  }
  const __m128i WordsAndE =
      G == 0 ? _mm_add_epi32(M[0], ChainE) : _mm_sha1nexte_epu32(Earlier, M[G % 4]);
  Earlier = Abcd;
  Abcd = _mm_sha1rnds4_epu32(Abcd, WordsAndE, static_cast<int>(G / 5));
}

} // namespace

void Sha256BlocksX86(TSha256Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept {
  // The instructions keep the state as (A, B, E, F) and (C, D, G, H), A and C in lane 3.
  const __m128i Abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(&Chain[0])),
                                         0xb1); // B A D C
  const __m128i Efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(&Chain[4])),
                                         0x1b); // H G F E
  __m128i Abef = _mm_alignr_epi8(Abcd, Efgh, 8);
  __m128i Cdgh = _mm_blend_epi16(Efgh, Abcd, 0xf0);
  for (; Count != 0; --Count, Blocks += 64) {
    const __m128i AbefBefore = Abef, CdghBefore = Cdgh;
    __m128i M[4];
    [&]<std::size_t... G>(std::index_sequence<G...>) {
      (Sha256Group<G>(M, Abef, Cdgh, Blocks), ...);
    }
    (std::make_index_sequence<16>{});
    Abef = _mm_add_epi32(Abef, AbefBefore);
    Cdgh = _mm_add_epi32(Cdgh, CdghBefore);
  }
  const __m128i Feba = _mm_shuffle_epi32(Abef, 0x1b);
  const __m128i Dchg = _mm_shuffle_epi32(Cdgh, 0xb1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&Chain[0]), _mm_blend_epi16(Feba, Dchg, 0xf0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&Chain[4]), _mm_alignr_epi8(Dchg, Feba, 8));
}

void Sha1BlocksX86(TSha1Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept {
  // A in lane 3, D in lane 0; E alone in lane 3.
  __m128i Abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(&Chain[0])), 0x1b);
  __m128i ChainE = _mm_set_epi32(static_cast<int>(Chain[4]), 0, 0, 0);
  for (; Count != 0; --Count, Blocks += 64) {
    const __m128i AbcdBefore = Abcd;
    __m128i M[4];
    __m128i Earlier = Abcd;
    [&]<std::size_t... G>(std::index_sequence<G...>) {
      (Sha1Group<G>(M, Abcd, Earlier, ChainE, Blocks), ...);
    }
    (std::make_index_sequence<20>{});
    // The block's E, A of the last group's start turned, plus the chain's.
    ChainE = _mm_sha1nexte_epu32(Earlier, ChainE);
    Abcd = _mm_add_epi32(Abcd, AbcdBefore);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&Chain[0]), _mm_shuffle_epi32(Abcd, 0x1b));
  Chain[4] = static_cast<std::uint32_t>(_mm_extract_epi32(ChainE, 3));
}

} // namespace md5b64::internal
