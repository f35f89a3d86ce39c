// SPDX-License-Identifier: MIT
// Hex: bytes as hexadecimal text (lower case) and back (either case), into a new string or
// vector or into the caller's buffer.
#ifndef MD5B64_CODERS_HEX_H
#define MD5B64_CODERS_HEX_H

#include "md5b64/Export.h"

#include "coders/ByteInput.h"
#include "coders/CodingResult.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {

// Nothing here keeps state between calls: any number of threads may code at once.

/// The exact number of characters that ByteCount bytes take: two each; constant, so that it
/// can size a std::array. Raises std::length_error when that does not fit in a size_t.
constexpr std::size_t HexEncodedSize(std::size_t ByteCount) {
  if (ByteCount > static_cast<std::size_t>(-1) / 2)
    throw std::length_error("The hex form of the bytes does not fit in memory.");
  return ByteCount * 2;
}

/// Bytes as lower-case hexadecimal, two digits a byte, high half first. Raises
/// std::bad_alloc when the memory runs out.
MD5B64_API std::string HexEncode(std::span<const std::uint8_t> Bytes);
/// The bytes of Text as lower-case hexadecimal.
MD5B64_API std::string HexEncode(std::string_view Text);
/// Any other contiguous bytes (ByteInput.h).
template <TByteInput T> std::string HexEncode(const T& Data) {
  return HexEncode(AsBytes(Data));
}

/// Writes Bytes in hexadecimal to the start of Out and returns the number of characters
/// written. Raises EIdCodingError of kind BufferTooSmall, with the size needed as its
/// position, when Out is shorter; then nothing is written.
MD5B64_API std::size_t HexEncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out);
inline std::size_t HexEncodeInto(std::string_view Text, std::span<char> Out) {
  return HexEncodeInto(AsBytes(Text), Out);
}
template <TByteInput T> std::size_t HexEncodeInto(const T& Data, std::span<char> Out) {
  return HexEncodeInto(AsBytes(Data), Out);
}

/// As HexEncodeInto, reporting BufferTooSmall in the result instead (its Position is the size
/// needed, or SIZE_MAX when that does not fit in a size_t).
MD5B64_API TCodingResult TryHexEncodeInto(std::span<const std::uint8_t> Bytes,
                                          std::span<char> Out) noexcept;
inline TCodingResult TryHexEncodeInto(std::string_view Text, std::span<char> Out) noexcept {
  return TryHexEncodeInto(AsBytes(Text), Out);
}
template <TByteInput T>
TCodingResult TryHexEncodeInto(const T& Data, std::span<char> Out) noexcept {
  return TryHexEncodeInto(AsBytes(Data), Out);
}

// Decoding takes the digits 0-9, a-f and A-F, in pairs, and nothing else: no whitespace, no
// "0x". Errors: InvalidCharacter at the offset of the first character that is no digit, or
// Truncated at the text's end when a digit is left without its pair.

/// The number of bytes a good text of TextSize characters decodes to.
constexpr std::size_t HexDecodedSize(std::size_t TextSize) noexcept {
  return TextSize / 2;
}

/// The bytes of Text. Raises EIdCodingError with the kind and position of the first fault,
/// and std::bad_alloc when the memory runs out.
MD5B64_API std::vector<std::uint8_t> HexDecode(std::string_view Text);
/// Text as any other contiguous characters (ByteInput.h).
template <TByteInput T> std::vector<std::uint8_t> HexDecode(const T& Text) {
  return HexDecode(AsChars(Text));
}

/// As HexDecode, the bytes in a std::string.
MD5B64_API std::string HexDecodeString(std::string_view Text);
template <TByteInput T> std::string HexDecodeString(const T& Text) {
  return HexDecodeString(AsChars(Text));
}

/// Decodes Text to the start of Out and returns the number of bytes written. Raises
/// EIdCodingError with the first fault of the text or, when the text is good but Out is too
/// short, of kind BufferTooSmall with the size needed as its position; then the bytes in Out
/// are unspecified.
MD5B64_API std::size_t HexDecodeInto(std::string_view Text, std::span<std::uint8_t> Out);
template <TByteInput T> std::size_t HexDecodeInto(const T& Text, std::span<std::uint8_t> Out) {
  return HexDecodeInto(AsChars(Text), Out);
}

/// As HexDecodeInto, reporting the fault in the result instead.
MD5B64_API TCodingResult TryHexDecodeInto(std::string_view Text,
                                          std::span<std::uint8_t> Out) noexcept;
template <TByteInput T>
TCodingResult TryHexDecodeInto(const T& Text, std::span<std::uint8_t> Out) noexcept {
  return TryHexDecodeInto(AsChars(Text), Out);
}

/// As HexDecode into Out (replacing what it held), reporting a fault of the text in the
/// result instead, with Out left empty. Raises only std::bad_alloc.
MD5B64_API TCodingResult TryHexDecode(std::string_view Text, std::vector<std::uint8_t>& Out);
template <TByteInput T> TCodingResult TryHexDecode(const T& Text, std::vector<std::uint8_t>& Out) {
  return TryHexDecode(AsChars(Text), Out);
}

} // namespace md5b64

#endif
