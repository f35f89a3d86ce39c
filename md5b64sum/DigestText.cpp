// SPDX-License-Identifier: MIT
#include "md5b64sum/DigestText.h"

#include "coders/Base64.h"
#include "coders/Hex.h"

#include <algorithm>

namespace md5b64 {

namespace {

constexpr std::size_t MostCountDigits = 20;

constexpr std::size_t HexSize(std::size_t Bytes) noexcept {
  return 2 * Bytes;
}

constexpr std::size_t Base64Size(std::size_t Bytes, bool Padded) noexcept {
  return Padded ? (Bytes + 2) / 3 * 4 : (Bytes * 4 + 2) / 3;
}

// Both decoders are strict, so a text that decodes to exactly Size bytes is a digest. Base64
// may be in either alphabet, padded or not: rclone md5sum --base64 writes the URL-safe one.
bool Decode(std::string_view Text, std::size_t Size, TSumBytes& Bytes, bool Base64) noexcept {
  const std::span<std::uint8_t> Into = Bytes.Resize(Size);
  const auto Fits = [&](const TCodingResult& Result) { return Result.Ok() && Result.Size == Size; };
  // Padded Base64 of a CRC-32 is as long as its hex, but ends in "=".
  if (Text.size() == HexSize(Size) && Fits(TryHexDecodeInto(Text, Into)))
    return true;
  if (!Base64)
    return false;
  const bool Padded = Text.size() == Base64Size(Size, true);
  if (!Padded && Text.size() != Base64Size(Size, false))
    return false;
  return Fits(TryBase64DecodeInto(Text, Into, Padded ? Base64Standard : Base64StandardUnpadded)) ||
         Fits(TryBase64DecodeInto(Text, Into, Padded ? Base64Url : Base64UrlUnpadded));
}

// Reads the count of parts after a digest's "-"; false when it is no count.
bool ReadCount(std::string_view Count, TListedDigest& Digest) noexcept {
  if (Count.empty() || Count[0] == '0' || Count.size() > MostCountDigits ||
      Count.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  for (const char Digit : Count) {
    const auto Value = static_cast<std::uint64_t>(Digit - '0');
    if (Digest.Parts > (UINT64_MAX - Value) / 10) {
      Digest.PartsFit = false;
      break;
    }
    Digest.Parts = Digest.Parts * 10 + Value;
  }
  return true;
}

std::optional<TListedDigest> ReadListedMD5(std::string_view Text, bool ETags) noexcept {
  constexpr std::size_t Size = sizeof(TDigestBytes);
  TListedDigest Digest;
  // As S3's head-object gives an ETag: in quotes.
  if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"') {
    Text = Text.substr(1, Text.size() - 2);
    if (Text.size() < HexSize(Size) ||
        !Decode(Text.substr(0, HexSize(Size)), Size, Digest.Bytes, false))
      return std::nullopt;
  } else if (Decode(Text, Size, Digest.Bytes, !ETags)) {
    return Digest;
  } else if (Text.size() < HexSize(Size) ||
             !Decode(Text.substr(0, HexSize(Size)), Size, Digest.Bytes, false)) {
    return std::nullopt;
  }
  if (Text.size() == HexSize(Size))
    return Digest;
  if (Text[HexSize(Size)] != '-' || !ReadCount(Text.substr(HexSize(Size) + 1), Digest))
    return std::nullopt;
  return Digest;
}

} // namespace

TSumBytes::TSumBytes(const TDigestBytes& Bytes) noexcept : FSize(Bytes.size()) {
  std::copy(Bytes.begin(), Bytes.end(), FData.begin());
}

TSumBytes::TSumBytes(std::span<const std::uint8_t> Bytes) noexcept
    : FSize(std::min(Bytes.size(), MostSize)) {
  std::copy_n(Bytes.begin(), FSize, FData.begin());
}

std::span<std::uint8_t> TSumBytes::Resize(std::size_t Size) noexcept {
  FSize = std::min(Size, MostSize);
  std::fill(FData.begin() + static_cast<std::ptrdiff_t>(FSize), FData.end(), std::uint8_t{0});
  return {FData.data(), FSize};
}

std::string DigestText(const TSumDigest& Digest, TSumForm Form) {
  std::string Text =
      Form == TSumForm::Base64 ? Base64Encode(Digest.Bytes.Span()) : HexEncode(Digest.Bytes.Span());
  if (Digest.Parts != 0) {
    Text += '-';
    Text += std::to_string(Digest.Parts);
  }
  return Text;
}

std::optional<TListedDigest> ReadListedDigest(std::string_view Text, bool ETags,
                                              TSumAlgorithm Algorithm) noexcept {
  if (Algorithm == TSumAlgorithm::MD5)
    return ReadListedMD5(Text, ETags);
  const std::size_t Size = AlgorithmDigestSize(Algorithm);
  TListedDigest Digest;
  if (Decode(Text, Size, Digest.Bytes, true))
    return Digest;
  // A composite: the digest, "-" and the count. A URL-safe digest may hold "-" too, but it
  // would have to be the whole text, which was tried first.
  const std::size_t Dash = Text.rfind('-');
  if (!HasComposite(Algorithm) || Dash == std::string_view::npos ||
      !Decode(Text.substr(0, Dash), Size, Digest.Bytes, true) ||
      !ReadCount(Text.substr(Dash + 1), Digest))
    return std::nullopt;
  return Digest;
}

bool Matches(const TListedDigest& Listed, const TSumDigest& Computed) noexcept {
  return Listed.PartsFit && Listed.Parts == Computed.Parts && Listed.Bytes == Computed.Bytes;
}

} // namespace md5b64
