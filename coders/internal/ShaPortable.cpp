// SPDX-License-Identifier: MIT
// ShaPortable: SHA-1 and SHA-256 block by block as FIPS 180-4 (sections 6.1.2 and 6.2.2)
// states them, with the message schedule kept as a ring of 16 words.
#include "coders/internal/ShaBlocks.h"

#include <bit>

namespace md5b64::internal {
namespace {

// Words are read most significant byte first whatever the machine's byte order.
std::uint32_t LoadBE32(const std::uint8_t* Bytes) noexcept {
  // Example: the bytes 01 02 03 04 give the word 0x01020304.
  return (static_cast<std::uint32_t>(Bytes[0]) << 24) |
         (static_cast<std::uint32_t>(Bytes[1]) << 16) |
         (static_cast<std::uint32_t>(Bytes[2]) << 8) | static_cast<std::uint32_t>(Bytes[3]);
}

} // namespace

// Each 64-byte block runs 80 rounds on copies of the five chain words, which are then added back,
// so the next block starts from this one's result; a Count of zero leaves Chain unchanged.
void Sha1BlocksPortable(TSha1Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept {
  for (; Count != 0; --Count, Blocks += 64) {
    std::uint32_t W[16];
    for (std::size_t T = 0; T < 16; ++T)
      W[T] = LoadBE32(Blocks + 4 * T);
    std::uint32_t A = Chain[0], B = Chain[1], C = Chain[2], D = Chain[3], E = Chain[4];
    for (std::size_t T = 0; T < 80; ++T) {
      // From round 16 on, W[T % 16] still holds W[T-16], so W[T] overwrites it in place from the
      // words 3, 8 and 14 back; for T = 16 these are the slots 13, 8, 2 and 0.
      if (T >= 16)
        W[T % 16] = std::rotl(W[(T - 3) % 16] ^ W[(T - 8) % 16] ^ W[(T - 14) % 16] ^ W[T % 16], 1);
      std::uint32_t F, K;
      // Four bands of 20 rounds each choose the function and constant; the second and fourth bands
      // share the parity function but differ in K.
      if (T < 20) {
        F = (B & C) | (~B & D); // Ch
        K = 0x5a827999;
      } else if (T < 40) {
        F = B ^ C ^ D; // Parity
        K = 0x6ed9eba1;
      } else if (T < 60) {
        F = (B & C) | (B & D) | (C & D); // Maj
        K = 0x8f1bbcdc;
      } else {
        F = B ^ C ^ D;
        K = 0xca62c1d6;
      }
      // Temp uses only the old A to E, so it must be made before the registers shift down.
      const std::uint32_t Temp = std::rotl(A, 5) + F + E + K + W[T % 16];
      E = D;
      D = C;
      C = std::rotl(B, 30);
      B = A;
      A = Temp;
    }
    Chain[0] += A;
    Chain[1] += B;
    Chain[2] += C;
    Chain[3] += D;
    Chain[4] += E;
  }
}

// Same pattern with eight words and 64 rounds, taking each round's constant from Sha256Constants.
void Sha256BlocksPortable(TSha256Chain& Chain, const std::uint8_t* Blocks,
                          std::size_t Count) noexcept {
  for (; Count != 0; --Count, Blocks += 64) {
    std::uint32_t W[16];
    for (std::size_t T = 0; T < 16; ++T)
      W[T] = LoadBE32(Blocks + 4 * T);
    std::uint32_t A = Chain[0], B = Chain[1], C = Chain[2], D = Chain[3], E = Chain[4],
                  F = Chain[5], G = Chain[6], H = Chain[7];
    for (std::size_t T = 0; T < 64; ++T) {
      if (T >= 16) {
        const std::uint32_t W15 = W[(T - 15) % 16], W2 = W[(T - 2) % 16];
        const std::uint32_t Sigma0 = std::rotr(W15, 7) ^ std::rotr(W15, 18) ^ (W15 >> 3);
        const std::uint32_t Sigma1 = std::rotr(W2, 17) ^ std::rotr(W2, 19) ^ (W2 >> 10);
        // The += adds W[T-16], still in the slot; for T = 16 the words read are the slots 1, 14, 9
        // and 0.
        W[T % 16] += Sigma0 + W[(T - 7) % 16] + Sigma1;
      }
      const std::uint32_t Sum1 = std::rotr(E, 6) ^ std::rotr(E, 11) ^ std::rotr(E, 25);
      const std::uint32_t Choose = (E & F) ^ (~E & G);
      const std::uint32_t T1 = H + Sum1 + Choose + Sha256Constants[T] + W[T % 16];
      const std::uint32_t Sum0 = std::rotr(A, 2) ^ std::rotr(A, 13) ^ std::rotr(A, 22);
      const std::uint32_t Majority = (A & B) ^ (A & C) ^ (B & C);
      const std::uint32_t T2 = Sum0 + Majority;
      H = G;
      G = F;
      F = E;
      // Only E and A take new values; T1 and T2 were both made from the old registers.
      E = D + T1;
      D = C;
      C = B;
      B = A;
      A = T1 + T2;
    }
    Chain[0] += A;
    Chain[1] += B;
    Chain[2] += C;
    Chain[3] += D;
    Chain[4] += E;
    Chain[5] += F;
    Chain[6] += G;
    Chain[7] += H;
  }
}

} // namespace md5b64::internal
