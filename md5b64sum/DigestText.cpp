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

constexpr std::size_t UnpaddedBase64Characters = 22;

// Both decoders are strict, so a text that decodes to exactly 16 bytes is a digest. Base64
// may be in either alphabet, padded or not: rclone md5sum --base64 writes the URL-safe one.
bool Decode(std::string_view Text, TDigestBytes& Bytes, bool Base64) noexcept {
  const auto Fits = [&](const TCodingResult& Result) {
    return Result.Ok() && Result.Size == Bytes.size();
  };
  if (Text.size() == HexDigits)
    return Fits(TryHexDecodeInto(Text, Bytes));
  if (!Base64 || (Text.size() != Base64Characters && Text.size() != UnpaddedBase64Characters))
    return false;
  const bool Padded = Text.size() == Base64Characters;
  return Fits(TryBase64DecodeInto(Text, Bytes, Padded ? Base64Standard : Base64StandardUnpadded)) ||
         Fits(TryBase64DecodeInto(Text, Bytes, Padded ? Base64Url : Base64UrlUnpadded));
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
  // As S3's head-object gives an ETag: in quotes.
  if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"') {
    Text = Text.substr(1, Text.size() - 2);
    if (Text.size() < HexDigits || !Decode(Text.substr(0, HexDigits), Digest.Bytes, false))
      return std::nullopt;
  } else if (Decode(Text, Digest.Bytes, !ETags)) {
    return Digest;
  } else if (Text.size() < HexDigits || !Decode(Text.substr(0, HexDigits), Digest.Bytes, false)) {
    return std::nullopt;
  }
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
