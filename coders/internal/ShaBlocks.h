// SPDX-License-Identifier: MIT
// ShaBlocks: the SHA-1 and SHA-256 compression of whole 64-byte blocks, their initial chaining
// values, and the kernels that compress. The collecting and padding are MdCollector.h's.
#ifndef MD5B64_CODERS_INTERNAL_SHABLOCKS_H
#define MD5B64_CODERS_INTERNAL_SHABLOCKS_H

// The tests call the blocks directly: a shared library exports them.
#include "md5b64/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace md5b64::internal {

using TSha1Chain = std::array<std::uint32_t, 5>;
using TSha256Chain = std::array<std::uint32_t, 8>;

/// FIPS 180-4, sections 5.3.1 and 5.3.3.
inline constexpr TSha1Chain Sha1InitialChain = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476,
                                                0xc3d2e1f0};
/// The first 32 bits of the fractional parts of the square roots of the first 8 primes.
inline constexpr TSha256Chain Sha256InitialChain = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

/// SHA-256's round constants: the first 32 bits of the fractional parts of the cube roots of
/// the first 64 primes.
inline constexpr std::uint32_t Sha256Constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

/// Compress Count whole blocks at Blocks into Chain on the path the Sha family takes
/// (KernelPath.h).
MD5B64_API void Sha1Blocks(TSha1Chain& Chain, const std::uint8_t* Blocks,
                           std::size_t Count) noexcept;
MD5B64_API void Sha256Blocks(TSha256Chain& Chain, const std::uint8_t* Blocks,
                             std::size_t Count) noexcept;

/// The same in plain C++, which runs everywhere.
MD5B64_API void Sha1BlocksPortable(TSha1Chain& Chain, const std::uint8_t* Blocks,
                                   std::size_t Count) noexcept;
MD5B64_API void Sha256BlocksPortable(TSha256Chain& Chain, const std::uint8_t* Blocks,
                                     std::size_t Count) noexcept;

/// The same with the x86 SHA extensions (and SSSE3 and SSE4.1), where the build has them
/// (MD5B64_SHA_X86); called only where the processor runs them.
void Sha1BlocksX86(TSha1Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept;
void Sha256BlocksX86(TSha256Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept;

} // namespace md5b64::internal

#endif
