// SPDX-License-Identifier: MIT
// Md5Steps: the 64 steps of one MD5 block, written once for every word type: one 32-bit
// word for the single-stream compression, or a vector holding one word of each message for
// the lane kernels.
#ifndef MD5B64_CODERS_INTERNAL_MD5STEPS_H
#define MD5B64_CODERS_INTERNAL_MD5STEPS_H

#include "coders/IdCoderMessageDigest.h"

#include <cstdint>

namespace md5b64::internal {

/// RFC 1321, section 3.4: the 64 steps on A, B, C and D, X being the block's 16 words. Step
/// j passes X[k] + Md5SineTable[j] (a TWord plus a 32-bit constant) to the round of its name
/// in TRounds: FF, GG, HH and II, each taking the rotation S as its template argument.
/// Always inlined: with the words in registers, not behind references, and in a vector
/// kernel's own instruction set.
template <class TWord, class TRounds>
[[gnu::always_inline]] inline void Md5Steps(TWord& A, TWord& B, TWord& C, TWord& D,
                                            const TWord (&X)[16], const TRounds& R) {
  const auto& T = Md5SineTable;

  // clang-format off
  R.template FF< 7>(A, B, C, D, X[ 0] + T[ 0]); R.template FF<12>(D, A, B, C, X[ 1] + T[ 1]); R.template FF<17>(C, D, A, B, X[ 2] + T[ 2]); R.template FF<22>(B, C, D, A, X[ 3] + T[ 3]);
  R.template FF< 7>(A, B, C, D, X[ 4] + T[ 4]); R.template FF<12>(D, A, B, C, X[ 5] + T[ 5]); R.template FF<17>(C, D, A, B, X[ 6] + T[ 6]); R.template FF<22>(B, C, D, A, X[ 7] + T[ 7]);
  R.template FF< 7>(A, B, C, D, X[ 8] + T[ 8]); R.template FF<12>(D, A, B, C, X[ 9] + T[ 9]); R.template FF<17>(C, D, A, B, X[10] + T[10]); R.template FF<22>(B, C, D, A, X[11] + T[11]);
  R.template FF< 7>(A, B, C, D, X[12] + T[12]); R.template FF<12>(D, A, B, C, X[13] + T[13]); R.template FF<17>(C, D, A, B, X[14] + T[14]); R.template FF<22>(B, C, D, A, X[15] + T[15]);

  R.template GG< 5>(A, B, C, D, X[ 1] + T[16]); R.template GG< 9>(D, A, B, C, X[ 6] + T[17]); R.template GG<14>(C, D, A, B, X[11] + T[18]); R.template GG<20>(B, C, D, A, X[ 0] + T[19]);
  R.template GG< 5>(A, B, C, D, X[ 5] + T[20]); R.template GG< 9>(D, A, B, C, X[10] + T[21]); R.template GG<14>(C, D, A, B, X[15] + T[22]); R.template GG<20>(B, C, D, A, X[ 4] + T[23]);
  R.template GG< 5>(A, B, C, D, X[ 9] + T[24]); R.template GG< 9>(D, A, B, C, X[14] + T[25]); R.template GG<14>(C, D, A, B, X[ 3] + T[26]); R.template GG<20>(B, C, D, A, X[ 8] + T[27]);
  R.template GG< 5>(A, B, C, D, X[13] + T[28]); R.template GG< 9>(D, A, B, C, X[ 2] + T[29]); R.template GG<14>(C, D, A, B, X[ 7] + T[30]); R.template GG<20>(B, C, D, A, X[12] + T[31]);

  R.template HH< 4>(A, B, C, D, X[ 5] + T[32]); R.template HH<11>(D, A, B, C, X[ 8] + T[33]); R.template HH<16>(C, D, A, B, X[11] + T[34]); R.template HH<23>(B, C, D, A, X[14] + T[35]);
  R.template HH< 4>(A, B, C, D, X[ 1] + T[36]); R.template HH<11>(D, A, B, C, X[ 4] + T[37]); R.template HH<16>(C, D, A, B, X[ 7] + T[38]); R.template HH<23>(B, C, D, A, X[10] + T[39]);
  R.template HH< 4>(A, B, C, D, X[13] + T[40]); R.template HH<11>(D, A, B, C, X[ 0] + T[41]); R.template HH<16>(C, D, A, B, X[ 3] + T[42]); R.template HH<23>(B, C, D, A, X[ 6] + T[43]);
  R.template HH< 4>(A, B, C, D, X[ 9] + T[44]); R.template HH<11>(D, A, B, C, X[12] + T[45]); R.template HH<16>(C, D, A, B, X[15] + T[46]); R.template HH<23>(B, C, D, A, X[ 2] + T[47]);

  R.template II< 6>(A, B, C, D, X[ 0] + T[48]); R.template II<10>(D, A, B, C, X[ 7] + T[49]); R.template II<15>(C, D, A, B, X[14] + T[50]); R.template II<21>(B, C, D, A, X[ 5] + T[51]);
  R.template II< 6>(A, B, C, D, X[12] + T[52]); R.template II<10>(D, A, B, C, X[ 3] + T[53]); R.template II<15>(C, D, A, B, X[10] + T[54]); R.template II<21>(B, C, D, A, X[ 1] + T[55]);
  R.template II< 6>(A, B, C, D, X[ 8] + T[56]); R.template II<10>(D, A, B, C, X[15] + T[57]); R.template II<15>(C, D, A, B, X[ 6] + T[58]); R.template II<21>(B, C, D, A, X[13] + T[59]);
  R.template II< 6>(A, B, C, D, X[ 4] + T[60]); R.template II<10>(D, A, B, C, X[11] + T[61]); R.template II<15>(C, D, A, B, X[ 2] + T[62]); R.template II<21>(B, C, D, A, X[ 9] + T[63]);
  // clang-format on
}

} // namespace md5b64::internal

#endif
