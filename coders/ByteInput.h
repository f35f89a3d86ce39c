// SPDX-License-Identifier: MIT
// ByteInput: what the one-call functions take as their data besides std::string_view and
// std::span<const std::uint8_t>: any contiguous run of byte-sized elements (std::byte, char,
// unsigned char, signed char, char8_t), so that a std::vector<char>, a std::span<const
// std::byte> or a std::array of bytes needs no cast. Each function has one small forwarding
// template over TByteInput; the work stays in the two plain overloads.
#ifndef MD5B64_CODERS_BYTEINPUT_H
#define MD5B64_CODERS_BYTEINPUT_H

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>

namespace md5b64 {

namespace internal {

template <class T>
inline constexpr bool IsByteElement =
    std::is_same_v<T, char> || std::is_same_v<T, unsigned char> || std::is_same_v<T, signed char> ||
    std::is_same_v<T, char8_t> || std::is_same_v<T, std::byte>;

// A char array is most often a string literal, whose closing NUL is no part of the text: it
// goes to the std::string_view overload, as before. Wrap an array in std::span for all of it.
template <class T> inline constexpr bool IsCharArray = false;
template <std::size_t N> inline constexpr bool IsCharArray<char[N]> = true;
template <std::size_t N> inline constexpr bool IsCharArray<const char[N]> = true;

} // namespace internal

/// A contiguous, sized range of byte-sized elements, other than a char array.
template <class T>
concept TByteInput =
    std::ranges::contiguous_range<const T&> && std::ranges::sized_range<const T&> &&
    internal::IsByteElement<std::remove_cv_t<std::ranges::range_value_t<const T&>>> &&
    !internal::IsCharArray<std::remove_cvref_t<T>>;

/// The bytes of Data, without copying.
template <TByteInput T> std::span<const std::uint8_t> AsBytes(const T& Data) noexcept {
  // unsigned char may alias any object, so reading the elements through it is defined.
  return {reinterpret_cast<const std::uint8_t*>(std::ranges::data(Data)), std::ranges::size(Data)};
}

/// The bytes of Data as characters, for the functions that read text.
template <TByteInput T> std::string_view AsChars(const T& Data) noexcept {
  return {reinterpret_cast<const char*>(std::ranges::data(Data)), std::ranges::size(Data)};
}

} // namespace md5b64

#endif
