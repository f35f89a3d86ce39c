// SPDX-License-Identifier: MIT
// MD5 lanes in 256-bit vectors: two sets of eight messages, one 32-bit element each. Built
// with the AVX2 flag for this file only; called only where the processor has it.
#include "coders/internal/Md5Lanes.h"
#include "coders/internal/Md5LanesX86.h"
#include "coders/internal/Md5Steps.h"

#include <immintrin.h>

namespace md5b64::internal {
namespace {

constexpr std::size_t Width = 8;

// The two sets of eight lanes side by side: every operation on both, so that the processor
// has two independent chains of steps to interleave where one would leave it waiting.
struct TPair {
  __m256i V[2];
};

template <class TOperation> inline TPair Each(TPair A, TPair B, TOperation Operation) noexcept {
  return {{Operation(A.V[0], B.V[0]), Operation(A.V[1], B.V[1])}};
}
inline TPair Add(TPair A, TPair B) noexcept {
  return Each(A, B, [](__m256i X, __m256i Y) { return _mm256_add_epi32(X, Y); });
}
inline TPair And(TPair A, TPair B) noexcept {
  return Each(A, B, [](__m256i X, __m256i Y) { return _mm256_and_si256(X, Y); });
}
inline TPair AndNot(TPair A, TPair B) noexcept { // ~A & B
  return Each(A, B, [](__m256i X, __m256i Y) { return _mm256_andnot_si256(X, Y); });
}
inline TPair Or(TPair A, TPair B) noexcept {
  return Each(A, B, [](__m256i X, __m256i Y) { return _mm256_or_si256(X, Y); });
}
inline TPair Xor(TPair A, TPair B) noexcept {
  return Each(A, B, [](__m256i X, __m256i Y) { return _mm256_xor_si256(X, Y); });
}
inline TPair Splat(std::uint32_t Value) noexcept {
  const __m256i V = _mm256_set1_epi32(static_cast<int>(Value));
  return {{V, V}};
}
template <unsigned S> inline TPair RotateLeft(TPair A) noexcept {
  return Each(A, A, [](__m256i X, __m256i) {
    return _mm256_or_si256(_mm256_slli_epi32(X, static_cast<int>(S)),
                           _mm256_srli_epi32(X, static_cast<int>(32 - S)));
  });
}
// A word plus a step's constant, in every lane.
inline TPair operator+(TPair X, std::uint32_t T) noexcept {
  return Add(X, Splat(T));
}

// The round functions as the single-stream steps write them, so that as few operations as
// possible wait for B, the word made by the step before.
struct TF {
  static TPair Apply(TPair B, TPair C, TPair D) noexcept { return Xor(D, And(B, Xor(C, D))); }
};
// (B AND D) OR (C AND NOT D): two halves that never share a bit, so they may be added.
struct TG {
  static TPair Apply(TPair B, TPair C, TPair D) noexcept { return Add(AndNot(D, C), And(B, D)); }
};
struct TH {
  static TPair Apply(TPair B, TPair C, TPair D) noexcept { return Xor(B, Xor(C, D)); }
};
struct TI {
  static TPair Apply(TPair B, TPair C, TPair D) noexcept {
    return Xor(C, Or(B, Xor(D, Splat(0xFFFFFFFFU))));
  }
};

// A = B + ((A + Round(B, C, D) + X[k] + T[j]) <<< S), X[k] + T[j] given as XT.
template <class TRound, unsigned S>
inline void Step(TPair& A, TPair B, TPair C, TPair D, TPair XT) noexcept {
  A = Add(B, RotateLeft<S>(Add(Add(A, XT), TRound::Apply(B, C, D))));
}

// The rounds of the step schedule.
struct TPairRounds {
  template <unsigned S, class... T> static void FF(T&&... X) noexcept { Step<TF, S>(X...); }
  template <unsigned S, class... T> static void GG(T&&... X) noexcept { Step<TG, S>(X...); }
  template <unsigned S, class... T> static void HH(T&&... X) noexcept { Step<TH, S>(X...); }
  template <unsigned S, class... T> static void II(T&&... X) noexcept { Step<TI, S>(X...); }
};

// Rows[R] holds words 0-7 of lane R, Rows[8 + R] its words 8-15; afterwards Rows[K] holds
// word K of every lane.
inline void Transpose8(__m256i* Rows) noexcept {
  __m256i T[8], U[8];
  for (int R = 0; R < 8; R += 2) {
    T[R] = _mm256_unpacklo_epi32(Rows[R], Rows[R + 1]);
    T[R + 1] = _mm256_unpackhi_epi32(Rows[R], Rows[R + 1]);
  }
  // U[4g + m], half h: word 4h + m of lanes 4g to 4g + 3.
  for (int G4 = 0; G4 < 8; G4 += 4) {
    U[G4 + 0] = _mm256_unpacklo_epi64(T[G4], T[G4 + 2]);
    U[G4 + 1] = _mm256_unpackhi_epi64(T[G4], T[G4 + 2]);
    U[G4 + 2] = _mm256_unpacklo_epi64(T[G4 + 1], T[G4 + 3]);
    U[G4 + 3] = _mm256_unpackhi_epi64(T[G4 + 1], T[G4 + 3]);
  }
  for (int M = 0; M < 4; ++M) {
    Rows[M] = _mm256_permute2x128_si256(U[M], U[4 + M], 0x20);
    Rows[4 + M] = _mm256_permute2x128_si256(U[M], U[4 + M], 0x31);
  }
}

} // namespace

void Md5LanesAvx2(TMd5LaneStates& States, const unsigned char* const* Data, TMd5LaneMask Active,
                  std::size_t Blocks) noexcept {
  TLaneCursors Cursors(Data, Active);
  // All ones in the elements of the lanes that take part.
  alignas(32) std::uint32_t Taking[Md5LaneCount];
  for (std::size_t L = 0; L < Md5LaneCount; ++L)
    Taking[L] = (Active >> L & 1U) != 0 ? 0xFFFFFFFFU : 0;
  auto Load = [](const std::uint32_t* Words) {
    return TPair{{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Words)),
                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Words + Width))}};
  };
  const TPair Mask = Load(Taking);
  TPair SA = Load(States.Word[0]), SB = Load(States.Word[1]), SC = Load(States.Word[2]),
        SD = Load(States.Word[3]);

  for (std::size_t Block = 0; Block < Blocks; ++Block) {
    // Words 0-7 of the eight lanes of a set in Rows[0-7], words 8-15 in Rows[8-15].
    __m256i Rows[2][16];
    for (std::size_t L = 0; L < Md5LaneCount; ++L) {
      __m256i* Set = Rows[L / Width];
      const unsigned char* Words = Cursors.Take(L);
      Set[L % Width] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Words));
      Set[Width + L % Width] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Words + 32));
    }
    TPair X[16];
    for (auto& Set : Rows) {
      Transpose8(Set);
      Transpose8(Set + Width);
    }
    for (std::size_t K = 0; K < 16; ++K)
      X[K] = {{Rows[0][K], Rows[1][K]}};
    TPair A = SA, B = SB, C = SC, D = SD;
    Md5Steps(A, B, C, D, X, TPairRounds{});

    // Idle lanes keep their state.
    SA = Add(SA, And(A, Mask));
    SB = Add(SB, And(B, Mask));
    SC = Add(SC, And(C, Mask));
    SD = Add(SD, And(D, Mask));
  }
  auto Store = [](std::uint32_t* Words, TPair V) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Words), V.V[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Words + Width), V.V[1]);
  };
  Store(States.Word[0], SA);
  Store(States.Word[1], SB);
  Store(States.Word[2], SC);
  Store(States.Word[3], SD);
}

} // namespace md5b64::internal
