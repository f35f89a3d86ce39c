// SPDX-License-Identifier: MIT
// HexDigits: the hexadecimal digits, both ways, for the library's hex, the failure report's
// address and md5b64sum; here, below coders/, so that the platform's report can use them too.
#ifndef MD5B64_PLATFORM_INTERNAL_HEXDIGITS_H
#define MD5B64_PLATFORM_INTERNAL_HEXDIGITS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace md5b64::internal {

inline constexpr std::string_view LowerHexDigits = "0123456789abcdef";
inline constexpr std::string_view UpperHexDigits = "0123456789ABCDEF";

/// What HexDigitValues holds for a character that is no hex digit.
inline constexpr std::uint8_t NotAHexDigit = 0xFF;

/// The value of each character as a hex digit in either case, NotAHexDigit for the rest.
/// Built by the compiler: nothing to start up, nothing shared that changes.
inline constexpr std::array<std::uint8_t, 256> HexDigitValues = [] {
  std::array<std::uint8_t, 256> Table{};
  Table.fill(NotAHexDigit);
  for (std::uint8_t V = 0; V < 16; ++V) {
    Table[static_cast<unsigned char>(LowerHexDigits[V])] = V;
    Table[static_cast<unsigned char>(UpperHexDigits[V])] = V;
  }
  return Table;
}();

/// Writes the Count lowest hex digits of Value to Out, the most significant first, in the
/// case of Digits (LowerHexDigits or UpperHexDigits).
constexpr void StoreHexDigits(std::uint64_t Value, char* Out, std::size_t Count,
                              std::string_view Digits) noexcept {
  for (std::size_t At = Count; At-- > 0; Value >>= 4)
    Out[At] = Digits[Value & 0xF];
}

} // namespace md5b64::internal

#endif
