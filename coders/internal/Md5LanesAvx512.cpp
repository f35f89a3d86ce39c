// SPDX-License-Identifier: MIT
// Sixteen MD5 lanes in 512-bit vectors: one 32-bit element per message. Built with the
// AVX-512 flags for this file only; called only where the processor has them.
#include "coders/internal/Md5Lanes.h"
#include "coders/internal/Md5LanesX86.h"
#include "coders/internal/Md5Steps.h"

#include <cstdint>

// g++ 12 takes the deliberately undefined vectors inside its own AVX-512 intrinsics for
// uninitialised ones (fixed in g++ 13).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

namespace md5b64::internal {
namespace {

// The ternary-logic instruction evaluates any function of three bit vectors, given as its
// truth table: the function's value on the three columns 0xF0, 0xCC and 0xAA.
template <class TFunction> constexpr int TruthTable(TFunction Function) {
  return Function(0xF0U, 0xCCU, 0xAAU) & 0xFFU;
}
// RFC 1321, section 3.4.
constexpr int F = TruthTable([](unsigned X, unsigned Y, unsigned Z) { return (X & Y) | (~X & Z); });
constexpr int G = TruthTable([](unsigned X, unsigned Y, unsigned Z) { return (X & Z) | (Y & ~Z); });
constexpr int H = TruthTable([](unsigned X, unsigned Y, unsigned Z) { return X ^ Y ^ Z; });
constexpr int I = TruthTable([](unsigned X, unsigned Y, unsigned Z) { return Y ^ (X | ~Z); });

// One word of each of the sixteen lanes.
struct TWords {
  __m512i V;
};
// A word plus a step's constant, in every lane.
inline TWords operator+(TWords X, std::uint32_t T) noexcept {
  return {_mm512_add_epi32(X.V, _mm512_set1_epi32(static_cast<int>(T)))};
}

// A = B + ((A + Round(B, C, D) + X[k] + T[j]) <<< S), X[k] + T[j] given as XT: the message
// word and the constant are added first, off the chain of dependent steps.
template <int Round, unsigned S>
inline void Step(TWords& A, TWords B, TWords C, TWords D, TWords XT) noexcept {
  const __m512i Sum = _mm512_add_epi32(_mm512_add_epi32(A.V, XT.V),
                                       _mm512_ternarylogic_epi32(B.V, C.V, D.V, Round));
  A.V = _mm512_add_epi32(B.V, _mm512_rol_epi32(Sum, static_cast<int>(S)));
}

// The rounds of the step schedule.
struct TWordsRounds {
  template <unsigned S, class... T> static void FF(T&&... X) noexcept { Step<F, S>(X...); }
  template <unsigned S, class... T> static void GG(T&&... X) noexcept { Step<G, S>(X...); }
  template <unsigned S, class... T> static void HH(T&&... X) noexcept { Step<H, S>(X...); }
  template <unsigned S, class... T> static void II(T&&... X) noexcept { Step<I, S>(X...); }
};

// Rows holds each lane's block, lane L in Rows[L]; afterwards Rows[K] holds word K of every
// lane. Within 128-bit quarters first (words of four lanes), then the quarters.
inline void Transpose(TWords (&Rows)[16]) noexcept {
  __m512i T[16];
  for (int R = 0; R < 16; R += 2) {
    T[R] = _mm512_unpacklo_epi32(Rows[R].V, Rows[R + 1].V);
    T[R + 1] = _mm512_unpackhi_epi32(Rows[R].V, Rows[R + 1].V);
  }
  // U[4g + m], quarter q: word 4q + m of lanes 4g to 4g + 3.
  __m512i U[16];
  for (int G4 = 0; G4 < 16; G4 += 4) {
    U[G4 + 0] = _mm512_unpacklo_epi64(T[G4], T[G4 + 2]);
    U[G4 + 1] = _mm512_unpackhi_epi64(T[G4], T[G4 + 2]);
    U[G4 + 2] = _mm512_unpacklo_epi64(T[G4 + 1], T[G4 + 3]);
    U[G4 + 3] = _mm512_unpackhi_epi64(T[G4 + 1], T[G4 + 3]);
  }
  for (int M = 0; M < 4; ++M) {
    const __m512i P0 = _mm512_shuffle_i32x4(U[M], U[4 + M], _MM_SHUFFLE(1, 0, 1, 0));
    const __m512i P1 = _mm512_shuffle_i32x4(U[M], U[4 + M], _MM_SHUFFLE(3, 2, 3, 2));
    const __m512i Q0 = _mm512_shuffle_i32x4(U[8 + M], U[12 + M], _MM_SHUFFLE(1, 0, 1, 0));
    const __m512i Q1 = _mm512_shuffle_i32x4(U[8 + M], U[12 + M], _MM_SHUFFLE(3, 2, 3, 2));
    Rows[M].V = _mm512_shuffle_i32x4(P0, Q0, _MM_SHUFFLE(2, 0, 2, 0));
    Rows[4 + M].V = _mm512_shuffle_i32x4(P0, Q0, _MM_SHUFFLE(3, 1, 3, 1));
    Rows[8 + M].V = _mm512_shuffle_i32x4(P1, Q1, _MM_SHUFFLE(2, 0, 2, 0));
    Rows[12 + M].V = _mm512_shuffle_i32x4(P1, Q1, _MM_SHUFFLE(3, 1, 3, 1));
  }
}

} // namespace

void Md5LanesAvx512(TMd5LaneStates& States, const unsigned char* const* Data, TMd5LaneMask Active,
                    std::size_t Blocks) noexcept {
  const auto Mask = static_cast<__mmask16>(Active);
  TLaneCursors Cursors(Data, Active);
  __m512i SA = _mm512_load_si512(States.Word[0]);
  __m512i SB = _mm512_load_si512(States.Word[1]);
  __m512i SC = _mm512_load_si512(States.Word[2]);
  __m512i SD = _mm512_load_si512(States.Word[3]);

  for (std::size_t Block = 0; Block < Blocks; ++Block) {
    TWords X[16];
    for (std::size_t L = 0; L < 16; ++L)
      X[L].V = _mm512_loadu_si512(Cursors.Take(L));
    Transpose(X);
    TWords A{SA}, B{SB}, C{SC}, D{SD};

    Md5Steps(A, B, C, D, X, TWordsRounds{});

    // Idle lanes keep their state.
    SA = _mm512_mask_add_epi32(SA, Mask, SA, A.V);
    SB = _mm512_mask_add_epi32(SB, Mask, SB, B.V);
    SC = _mm512_mask_add_epi32(SC, Mask, SC, C.V);
    SD = _mm512_mask_add_epi32(SD, Mask, SD, D.V);
  }
  _mm512_store_si512(States.Word[0], SA);
  _mm512_store_si512(States.Word[1], SB);
  _mm512_store_si512(States.Word[2], SC);
  _mm512_store_si512(States.Word[3], SD);
}

} // namespace md5b64::internal
