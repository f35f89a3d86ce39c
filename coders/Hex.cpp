// SPDX-License-Identifier: MIT
// Hex: the encoder and the decoder, on the digits of platform/internal/HexDigits.h.
#include "coders/Hex.h"

#include "platform/internal/HexDigits.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace md5b64 {

namespace {

using internal::HexDigitValues;
// The table's mark for a character that is no hexadecimal digit; every look-up in DecodeAll is
// compared with it.
constexpr std::uint8_t NotADigit = internal::NotAHexDigit;
// SIZE_MAX, given by EncodedSizeOrNone when the encoded size does not fit in a size_t;
// TryHexEncodeInto passes it on as the Position of BufferTooSmall.
constexpr std::size_t NoSize = std::numeric_limits<std::size_t>::max();

// The noexcept counterpart of HexEncodedSize: it returns NoSize where that raises
// std::length_error, so the Try form can report the overflow instead of throwing.
std::size_t EncodedSizeOrNone(std::size_t ByteCount) noexcept {
  // Doubling anything above half of SIZE_MAX would wrap around, so that case is caught first; 3
  // bytes give 6 characters.
  return ByteCount > NoSize / 2 ? NoSize : ByteCount * 2;
}

// Out must have room for two characters per byte; nothing here checks it.
void EncodeAll(std::span<const std::uint8_t> Bytes, char* Out) noexcept {
  for (const std::uint8_t B : Bytes) {
    internal::StoreHexDigits(B, Out, 2, internal::LowerHexDigits);
    Out += 2;
  }
}

// Checks the whole text and, when Out is not null (then it has room for every byte), writes
// the bytes as it goes. Faults are reported in text order: a bad character before the end
// comes before a missing last digit.
TCodingResult DecodeAll(std::string_view Text, std::uint8_t* Out) noexcept {
  const std::size_t Pairs = Text.size() / 2;
  for (std::size_t I = 0; I < Pairs; ++I) {
    // The cast to unsigned char sends characters above 127 to table indexes 128 to 255 instead of
    // a negative index.
    const std::uint8_t High = HexDigitValues[static_cast<unsigned char>(Text[2 * I])];
    const std::uint8_t Low = HexDigitValues[static_cast<unsigned char>(Text[2 * I + 1])];
    // In a bad pair the high character is reported first: "g0" faults at offset 0, "0g" at offset
    // 1.
    if (High == NotADigit || Low == NotADigit)
      return TCodingResult{TCodingError::InvalidCharacter, High == NotADigit ? 2 * I : 2 * I + 1,
                           0};
    if (Out != nullptr)
      Out[I] = static_cast<std::uint8_t>(High << 4 | Low);
  }
  // The unpaired last character is looked at only after every pair, so an earlier bad character
  // wins; "abc" gives Truncated at 3, "ab!" gives InvalidCharacter at 2.
  if (Text.size() % 2 != 0) {
    if (HexDigitValues[static_cast<unsigned char>(Text.back())] == NotADigit)
      return TCodingResult{TCodingError::InvalidCharacter, Text.size() - 1, 0};
    return TCodingResult{TCodingError::Truncated, Text.size(), 0};
  }
  return TCodingResult{TCodingError::None, 0, Pairs};
}

} // namespace

std::string HexEncode(std::span<const std::uint8_t> Bytes) {
  // HexEncodedSize raises std::length_error before anything is allocated when the size overflows.
  std::string Text(HexEncodedSize(Bytes.size()), '\0');
  EncodeAll(Bytes, Text.data());
  return Text;
}

std::string HexEncode(std::string_view Text) {
  // Each char is taken as its raw byte, so it becomes two digits.
  return HexEncode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(Text.data()),
                                                 Text.size()));
}

std::size_t HexEncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out) {
  // Both forms share one check, so the raising form reports exactly what the Try form returns.
  const TCodingResult Result = TryHexEncodeInto(Bytes, Out);
  if (!Result)
    RaiseCodingError(Result, "hex");
  return Result.Size;
}

TCodingResult TryHexEncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out) noexcept {
  const std::size_t Size = EncodedSizeOrNone(Bytes.size());
  // The size check comes before any write, so on BufferTooSmall Out is left untouched.
  if (Size == NoSize || Size > Out.size())
    return TCodingResult{TCodingError::BufferTooSmall, Size, 0};
  EncodeAll(Bytes, Out.data());
  return TCodingResult{TCodingError::None, 0, Size};
}

std::vector<std::uint8_t> HexDecode(std::string_view Text) {
  std::vector<std::uint8_t> Bytes;
  const TCodingResult Result = TryHexDecode(Text, Bytes);
  if (!Result)
    RaiseCodingError(Result, "hex");
  return Bytes;
}

std::string HexDecodeString(std::string_view Text) {
  // Decodes straight into the string's storage, sized in advance to the number of pairs; on a
  // fault the string is dropped along with the exception.
  std::string Bytes(HexDecodedSize(Text.size()), '\0');
  const TCodingResult Result = DecodeAll(Text, reinterpret_cast<std::uint8_t*>(Bytes.data()));
  if (!Result)
    RaiseCodingError(Result, "hex");
  return Bytes;
}

std::size_t HexDecodeInto(std::string_view Text, std::span<std::uint8_t> Out) {
  const TCodingResult Result = TryHexDecodeInto(Text, Out);
  if (!Result)
    RaiseCodingError(Result, "hex");
  return Result.Size;
}

TCodingResult TryHexDecodeInto(std::string_view Text, std::span<std::uint8_t> Out) noexcept {
  const std::size_t Needed = HexDecodedSize(Text.size());
  // With room enough, one pass both checks and writes, so on a fault Out may already hold the
  // bytes that came before it.
  if (Needed <= Out.size())
    return DecodeAll(Text, Out.data());
  // Too short: the text's own faults come first, so check it without writing.
  const TCodingResult Checked = DecodeAll(Text, nullptr);
  if (!Checked)
    return Checked;
  // Needed is the number of bytes a good text of this length gives, which the header names as the
  // Position.
  return TCodingResult{TCodingError::BufferTooSmall, Needed, 0};
}

TCodingResult TryHexDecode(std::string_view Text, std::vector<std::uint8_t>& Out) {
  // Sized before decoding, so only the resize can raise std::bad_alloc; DecodeAll itself is
  // noexcept.
  Out.resize(HexDecodedSize(Text.size()));
  const TCodingResult Result = DecodeAll(Text, Out.data());
  if (!Result)
    Out.clear();
  return Result;
}

} // namespace md5b64
