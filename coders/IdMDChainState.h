// SPDX-License-Identifier: MIT
// IdMDChainState: the chaining state of MD4 and MD5, apart from the coders, so that the
// one-call digests need nothing of the coder layers.
#ifndef MD5B64_CODERS_IDMDCHAINSTATE_H
#define MD5B64_CODERS_IDMDCHAINSTATE_H

#include <array>
#include <cstdint>

namespace md5b64 {

/// The four-word chaining state A, B, C, D.
using TIdMDChainState = std::array<std::uint32_t, 4>;

/// The initial chaining state of RFC 1320 and RFC 1321, section 3.3.
inline constexpr TIdMDChainState InitialChainState = {0x67452301, 0xEFCDAB89, 0x98BADCFE,
                                                      0x10325476};

} // namespace md5b64

#endif
