// SPDX-License-Identifier: MIT
// Base64: the one-call door onto the Base64 core, each form as a codec and a policy.
#include "coders/Base64.h"

#include "coders/internal/Base64Core.h"
#include "coders/internal/Base64Forms.h"

#include <limits>
#include <stdexcept>

namespace md5b64 {

namespace {

// Sentinel for a size that does not fit in a size_t; a buffer can never hold it, so
// TryBase64EncodeInto reports it as the size needed, the SIZE_MAX the header promises.
constexpr std::size_t NoSize = std::numeric_limits<std::size_t>::max();

using internal::CodecOf;
using internal::PolicyOf;

// Does not throw, unlike Base64EncodedSize, so the noexcept Try path can size its output with it.
std::size_t EncodedSizeOrNone(std::size_t ByteCount, const TBase64Options& Form) noexcept {
  return internal::Base64EncodedSizeOrNone(ByteCount, Form.Padding, Form.LineLength);
}

// Never returns, so callers need no value after it; each throwing entry point names the coder
// "Base64" through it.
[[noreturn]] void Raise(const TCodingResult& Result) {
  RaiseCodingError(Result, "Base64");
}

} // namespace

// Any value other than Url gives the standard characters.
std::string_view Base64AlphabetChars(TBase64Alphabet Alphabet) noexcept {
  return Alphabet == TBase64Alphabet::Url ? Base64UrlChars : Base64StandardChars;
}

std::string Base64Encode(std::span<const std::uint8_t> Bytes, const TBase64Options& Form) {
  // Throws std::length_error before any allocation when the size overflows.
  const std::size_t Size = Base64EncodedSize(Bytes.size(), Form);
  std::string Text;
  // Every character is written by the encoder; C++23's resize_and_overwrite would spare the
  // zeros.
  Text.resize(Size);
  // The core is given the exact size, so every character of Text is filled; 16 bytes in the padded
  // one-line form give 24.
  internal::Base64EncodeCore(CodecOf(Form), Bytes.data(), Bytes.size(), Text.data(), Size);
  return Text;
}

std::string Base64Encode(std::string_view Text, const TBase64Options& Form) {
  return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()),
                      Form);
}

std::size_t Base64EncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out,
                             const TBase64Options& Form) {
  // One short line, as for a digest: coded here, without a call.
  if (Form.LineLength == 0 && Bytes.size() < internal::Base64ShortBytes) {
    const std::size_t Size = EncodedSizeOrNone(Bytes.size(), Form);
    // Checked before writing, so Out is untouched when it is short; the size needed travels as the
    // position.
    if (Size > Out.size())
      Raise(TCodingResult{TCodingError::BufferTooSmall, Size, 0});
    internal::Base64EncodeShortLine(CodecOf(Form), Bytes.data(), Bytes.size(), Out.data());
    return Size;
  }
  // Wrapped or longer input takes the noexcept route, and its fault becomes an exception here.
  const TCodingResult Result = TryBase64EncodeInto(Bytes, Out, Form);
  if (!Result)
    Raise(Result);
  return Result.Size;
}

TCodingResult TryBase64EncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out,
                                  const TBase64Options& Form) noexcept {
  const std::size_t Size = EncodedSizeOrNone(Bytes.size(), Form);
  // On either failure nothing is written to Out.
  if (Size == NoSize || Size > Out.size())
    return TCodingResult{TCodingError::BufferTooSmall, Size, 0};
  internal::Base64EncodeCore(CodecOf(Form), Bytes.data(), Bytes.size(), Out.data(), Size);
  // Success: no error, position 0, and the count of characters written.
  return TCodingResult{TCodingError::None, 0, Size};
}

std::vector<std::uint8_t> Base64Decode(std::string_view Text, const TBase64Options& Form,
                                       TBase64Strictness Strictness) {
  std::vector<std::uint8_t> Bytes;
  // On a fault TryBase64Decode has already left Bytes empty.
  const TCodingResult Result = TryBase64Decode(Text, Bytes, Form, Strictness);
  if (!Result)
    Raise(Result);
  return Bytes;
}

std::string Base64DecodeString(std::string_view Text, const TBase64Options& Form,
                               TBase64Strictness Strictness) {
  // Sized for the most any text can decode to, then cut to what was written: "QQ==" reserves 3
  // bytes and decodes to 1.
  std::string Bytes(Base64DecodedMaxSize(Text.size()), '\0');
  // Decodes straight into the string's storage, so no vector is built and copied.
  const TCodingResult Result =
      internal::Base64DecodeCore(Text, reinterpret_cast<std::uint8_t*>(Bytes.data()), Bytes.size(),
                                 CodecOf(Form), PolicyOf(Strictness));
  if (!Result)
    Raise(Result);
  Bytes.resize(Result.Size);
  return Bytes;
}

std::size_t Base64DecodeInto(std::string_view Text, std::span<std::uint8_t> Out,
                             const TBase64Options& Form, TBase64Strictness Strictness) {
  const TCodingResult Result = TryBase64DecodeInto(Text, Out, Form, Strictness);
  if (!Result)
    Raise(Result);
  return Result.Size;
}

TCodingResult TryBase64DecodeInto(std::string_view Text, std::span<std::uint8_t> Out,
                                  const TBase64Options& Form,
                                  TBase64Strictness Strictness) noexcept {
  // On a fault Out may hold partly written bytes.
  return internal::Base64DecodeCore(Text, Out.data(), Out.size(), CodecOf(Form),
                                    PolicyOf(Strictness));
}

TCodingResult TryBase64Decode(std::string_view Text, std::vector<std::uint8_t>& Out,
                              const TBase64Options& Form, TBase64Strictness Strictness) {
  // Whatever Out held before is overwritten.
  Out.resize(Base64DecodedMaxSize(Text.size()));
  const TCodingResult Result =
      internal::Base64DecodeCore(Text, Out.data(), Out.size(), CodecOf(Form), PolicyOf(Strictness));
  // Empties Out on a fault, as the header promises, or trims it to the bytes decoded.
  Out.resize(Result ? Result.Size : 0);
  return Result;
}

} // namespace md5b64
