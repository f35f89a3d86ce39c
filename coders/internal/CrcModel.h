// SPDX-License-Identifier: MIT
// CrcModel: the three reflected CRCs as data (width, polynomial, tables, fold constants), and
// the arithmetic modulo their polynomials that builds the data at compile time and combines
// CRCs at run time. One kernel serves all three CRCs: it reads everything it needs from here.
#ifndef MD5B64_CODERS_INTERNAL_CRCMODEL_H
#define MD5B64_CODERS_INTERNAL_CRCMODEL_H

#include "md5b64/Export.h"

#include "coders/Crc.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace md5b64::internal {

// A register of Width bits is kept reflected: bit I holds the coefficient of x^(Width-1-I),
// the order in which a reflected CRC meets the bits of each byte (low bit first).

/// Value's Width low bits in the opposite order.
constexpr std::uint64_t ReflectBits(std::uint64_t Value, unsigned Width) noexcept {
  std::uint64_t Out = 0;
  for (unsigned I = 0; I < Width; ++I)
    Out |= ((Value >> I) & 1U) << (Width - 1 - I);
  return Out;
}

/// A times B modulo the polynomial, both reflected: B times x^I for each term x^I of A.
constexpr std::uint64_t MultiplyMod(std::uint64_t A, std::uint64_t B, unsigned Width,
                                    std::uint64_t Poly) noexcept {
  std::uint64_t Product = 0;
  for (unsigned I = 0; I < Width; ++I) {
    if ((A >> (Width - 1 - I)) & 1U)
      Product ^= B;
    B = (B >> 1) ^ ((B & 1U) != 0 ? Poly : 0);
  }
  return Product;
}

/// x^N modulo the polynomial, reflected, by squaring.
constexpr std::uint64_t XPowMod(std::uint64_t N, unsigned Width, std::uint64_t Poly) noexcept {
  std::uint64_t Result = std::uint64_t{1} << (Width - 1); // x^0
  std::uint64_t Square = std::uint64_t{1} << (Width - 2); // x^1
  for (; N != 0; N >>= 1) {
    if ((N & 1U) != 0)
      Result = MultiplyMod(Result, Square, Width, Poly);
    Square = MultiplyMod(Square, Square, Width, Poly);
  }
  return Result;
}

/// The constants the carry-less multiplication kernels fold with, each x^N mod P reflected
/// into 64 bits (bit I the coefficient of x^(63-I)): multiplying two such 64-bit values
/// carry-lessly gives their product times x in 128 bits, hence the N - 1 below.
struct TCrcFoldConstants {
  /// Moves 128 bits forward by 128, 512, 1024, 2048 and 4096 bits: {x^(D+63), x^(D-1)} mod P, the
  /// first for the half that comes first in the message.
  std::array<std::uint64_t, 2> By128, By512, By1024, By2048, By4096;
  /// For the reduction of the last 128 bits, modulo P' = P·x^(64-Width) so that one
  /// reduction serves every width: x^127 mod P' (folds the first half onto the second),
  /// and Barrett's floor(x^128 / P') and P' without their x^64 terms.
  std::uint64_t Reduce, Quotient, PolyLow;
};

struct TCrcModel {
  unsigned Width;
  /// Reflected, without the x^Width term.
  std::uint64_t Poly;
  /// Slicing-by-8: Table[K][B] is the register after byte B and K zero bytes, from zero.
  std::array<std::array<std::uint64_t, 256>, 8> Table;
  TCrcFoldConstants Fold;
  /// x^(8·2^K) mod P, reflected: combining multiplies by x^(8·Length) one set bit at a time.
  std::array<std::uint64_t, 64> ZeroBytesPowers;
};

constexpr std::uint64_t FoldConstant(unsigned Power, unsigned Width, std::uint64_t Poly) noexcept {
  return XPowMod(Power, Width, Poly) << (64 - Width);
}

/// floor(x^128 / P') without its x^64 term, in the usual bit order, by long division.
constexpr std::uint64_t BarrettQuotient(std::uint64_t PolyLow) noexcept {
  std::uint64_t Quotient = 0;
  std::uint64_t Top = 1;       // the coefficient of x^N, N from 128 down to 64
  std::uint64_t Remainder = 0; // those of x^(N-1) .. x^(N-64)
  for (int N = 128; N >= 64; --N) {
    if (Top != 0) {
      Remainder ^= PolyLow;
      if (N - 64 < 64)
        Quotient |= std::uint64_t{1} << (N - 64);
    }
    Top = Remainder >> 63;
    Remainder <<= 1;
  }
  return Quotient;
}

constexpr TCrcModel MakeCrcModel(unsigned Width, std::uint64_t NormalPoly) noexcept {
  TCrcModel Model{};
  Model.Width = Width;
  Model.Poly = ReflectBits(NormalPoly, Width);
  for (unsigned B = 0; B < 256; ++B) {
    std::uint64_t Register = B;
    for (int Bit = 0; Bit < 8; ++Bit)
      Register = (Register >> 1) ^ ((Register & 1U) != 0 ? Model.Poly : 0);
    Model.Table[0][B] = Register;
  }
  for (std::size_t K = 1; K < 8; ++K)
    for (std::size_t B = 0; B < 256; ++B) {
      const std::uint64_t Prior = Model.Table[K - 1][B];
      Model.Table[K][B] = (Prior >> 8) ^ Model.Table[0][Prior & 0xFFU];
    }
  const auto By = [&](unsigned Distance) {
    return std::array<std::uint64_t, 2>{FoldConstant(Distance + 63, Width, Model.Poly),
                                        FoldConstant(Distance - 1, Width, Model.Poly)};
  };
  // P' without x^64, in the usual order; reflected into 64 bits it is the polynomial's
  // reflected form moved up by 64 - Width.
  const std::uint64_t PolyLow = (NormalPoly & (~std::uint64_t{0} >> (64 - Width))) << (64 - Width);
  Model.Fold = {By(128), By(512), By(1024), By(2048), By(4096),
                // x^127 mod P' is x^(64-Width)·(x^(63+Width) mod P): in 64 reflected bits, the
                // W-bit reflected form of the latter as it is.
                XPowMod(63 + Width, Width, Model.Poly), ReflectBits(BarrettQuotient(PolyLow), 64),
                ReflectBits(PolyLow, 64)};
  Model.ZeroBytesPowers[0] = XPowMod(8, Width, Model.Poly);
  for (std::size_t K = 1; K < 64; ++K)
    Model.ZeroBytesPowers[K] =
        MultiplyMod(Model.ZeroBytesPowers[K - 1], Model.ZeroBytesPowers[K - 1], Width, Model.Poly);
  return Model;
}

/// The model of Algorithm, built at compile time.
MD5B64_API const TCrcModel& CrcModelOf(TCrcAlgorithm Algorithm) noexcept;

} // namespace md5b64::internal

#endif
