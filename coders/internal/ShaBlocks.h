// SPDX-License-Identifier: MIT
// ShaBlocks: the SHA-1 and SHA-256 compression of whole 64-byte blocks, their initial chaining
// values, and the kernels that compress. The collecting and padding are MdCollector.h's.
#ifndef MD5B64_CODERS_INTERNAL_SHABLOCKS_H
#define MD5B64_CODERS_INTERNAL_SHABLOCKS_H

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

/// Compresses Count whole blocks at Blocks into Chain, in plain C++ that runs everywhere.
void Sha1BlocksPortable(TSha1Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept;
void Sha256BlocksPortable(TSha256Chain& Chain, const std::uint8_t* Blocks,
                          std::size_t Count) noexcept;

} // namespace md5b64::internal

#endif
