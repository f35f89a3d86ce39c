// SPDX-License-Identifier: MIT
#include "md5b64sum/DigestText.h"

#include "coders/Base64.h"
#include "coders/Hex.h"

#include <span>

namespace md5b64 {

namespace {

constexpr std::size_t HexDigits = 2 * sizeof(TDigestBytes);
constexpr std::size_t Base64Characters = 24;
constexpr std::size_t MostCountDigits = 20;

// Both decoders are strict, so a text that decodes to exactly 16 bytes is a digest.
bool Decode(std::string_view Text, TDigestBytes& Bytes) noexcept {
  const TCodingResult Result = Text.size() == HexDigits ? TryHexDecodeInto(Text, Bytes)
                               : Text.size() == Base64Characters
                                   ? TryBase64DecodeInto(Text, Bytes)
                                   : TCodingResult{TCodingError::InvalidCharacter, 0, 0};
  return Result.Ok() && Result.Size == Bytes.size();
}

} // namespace

std::string DigestText(const TSumDigest& Digest, TSumForm Form) {
  const std::span<const std::uint8_t> Bytes(Digest.Bytes);
  if (Form == TSumForm::Base64)
    return Base64Encode(Bytes);
  std::string Text = HexEncode(Bytes);
  if (Form == TSumForm::ETag && Digest.Parts != 0) {
    Text += '-';
    Text += std::to_string(Digest.Parts);
  }
  return Text;
}

std::optional<TListedDigest> ReadListedDigest(std::string_view Text, bool ETags) noexcept {
  TListedDigest Digest;
  if (!ETags) {
    if (!Decode(Text, Digest.Bytes))
      return std::nullopt;
    return Digest;
  }
  if (Text.size() < HexDigits || !Decode(Text.substr(0, HexDigits), Digest.Bytes))
    return std::nullopt;
  if (Text.size() == HexDigits)
    return Digest;
  const std::string_view Count = Text.substr(HexDigits + 1);
  if (Text[HexDigits] != '-' || Count.empty() || Count[0] == '0' ||
      Count.size() > MostCountDigits ||
      Count.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  for (const char Digit : Count) {
    const auto Value = static_cast<std::uint64_t>(Digit - '0');
    if (Digest.Parts > (UINT64_MAX - Value) / 10) {
      Digest.PartsFit = false;
      break;
    }
    Digest.Parts = Digest.Parts * 10 + Value;
  }
  return Digest;
}

bool Matches(const TListedDigest& Listed, const TSumDigest& Computed) noexcept {
  return Listed.PartsFit && Listed.Parts == Computed.Parts && Listed.Bytes == Computed.Bytes;
}

} // namespace md5b64
