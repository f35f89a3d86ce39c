// SPDX-License-Identifier: MIT
// Base64: the one-call door onto the Base64 core, each form as a codec and a policy.
#include "coders/Base64.h"

#include "coders/internal/Base64Core.h"

#include <limits>
#include <stdexcept>

namespace md5b64 {

namespace {

constexpr std::size_t NoSize = std::numeric_limits<std::size_t>::max();

internal::TBase64Codec CodecOf(const TBase64Options& Form) noexcept {
  internal::TBase64Codec Codec;
  if (Form.Alphabet == TBase64Alphabet::Url) {
    Codec.Chars = Base64UrlChars.data();
    Codec.Pairs = &internal::Base64UrlPairs;
    Codec.Reverse = internal::Base64UrlReverse.data();
  } else {
    Codec.Pairs = &internal::Base64StandardPairs;
  }
  Codec.Padding = Form.Padding;
  Codec.LineLength = Form.LineLength;
  return Codec;
}

internal::TBase64Policy PolicyOf(TBase64Strictness Strictness) noexcept {
  return Strictness == TBase64Strictness::Strict ? internal::TBase64Policy::Strict
                                                 : internal::TBase64Policy::Forgiving;
}

std::size_t EncodedSizeOrNone(std::size_t ByteCount, const TBase64Options& Form) noexcept {
  return internal::Base64EncodedSizeOrNone(ByteCount, Form.Padding, Form.LineLength);
}

[[noreturn]] void Raise(const TCodingResult& Result) {
  RaiseCodingError(Result, "Base64");
}

} // namespace

std::string_view Base64AlphabetChars(TBase64Alphabet Alphabet) noexcept {
  return Alphabet == TBase64Alphabet::Url ? Base64UrlChars : Base64StandardChars;
}

std::size_t Base64EncodedSize(std::size_t ByteCount, const TBase64Options& Form) {
  const std::size_t Size = EncodedSizeOrNone(ByteCount, Form);
  if (Size == NoSize)
    throw std::length_error("The Base64 form of the bytes does not fit in memory.");
  return Size;
}

std::string Base64Encode(std::span<const std::uint8_t> Bytes, const TBase64Options& Form) {
  const std::size_t Size = Base64EncodedSize(Bytes.size(), Form);
  std::string Text;
  // Every character is written by the encoder; C++23's resize_and_overwrite would spare the
  // zeros.
  Text.resize(Size);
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
    if (Size > Out.size())
      Raise(TCodingResult{TCodingError::BufferTooSmall, Size, 0});
    internal::Base64EncodeShortLine(CodecOf(Form), Bytes.data(), Bytes.size(), Out.data());
    return Size;
  }
  const TCodingResult Result = TryBase64EncodeInto(Bytes, Out, Form);
  if (!Result)
    Raise(Result);
  return Result.Size;
}

TCodingResult TryBase64EncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out,
                                  const TBase64Options& Form) noexcept {
  const std::size_t Size = EncodedSizeOrNone(Bytes.size(), Form);
  if (Size == NoSize || Size > Out.size())
    return TCodingResult{TCodingError::BufferTooSmall, Size, 0};
  internal::Base64EncodeCore(CodecOf(Form), Bytes.data(), Bytes.size(), Out.data(), Size);
  return TCodingResult{TCodingError::None, 0, Size};
}

std::size_t Base64DecodedMaxSize(std::size_t TextSize) noexcept {
  // Two characters make one byte and three make two; one makes none.
  const std::size_t Rest = TextSize % 4;
  return TextSize / 4 * 3 + (Rest == 0 ? 0 : Rest - 1);
}

std::vector<std::uint8_t> Base64Decode(std::string_view Text, const TBase64Options& Form,
                                       TBase64Strictness Strictness) {
  std::vector<std::uint8_t> Bytes;
  const TCodingResult Result = TryBase64Decode(Text, Bytes, Form, Strictness);
  if (!Result)
    Raise(Result);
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
  return internal::Base64DecodeCore(Text, Out.data(), Out.size(), CodecOf(Form),
                                    PolicyOf(Strictness));
}

TCodingResult TryBase64Decode(std::string_view Text, std::vector<std::uint8_t>& Out,
                              const TBase64Options& Form, TBase64Strictness Strictness) {
  Out.resize(Base64DecodedMaxSize(Text.size()));
  const TCodingResult Result =
      internal::Base64DecodeCore(Text, Out.data(), Out.size(), CodecOf(Form), PolicyOf(Strictness));
  Out.resize(Result ? Result.Size : 0);
  return Result;
}

} // namespace md5b64
