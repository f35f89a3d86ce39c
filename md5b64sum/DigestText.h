// SPDX-License-Identifier: MIT
// A digest as md5b64sum computes it, its text, and a digest as a list gives it.
#ifndef MD5B64_MD5B64SUM_DIGESTTEXT_H
#define MD5B64_MD5B64SUM_DIGESTTEXT_H

#include "coders/Digest.h"
#include "md5b64sum/Algorithms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace md5b64 {

/// The text form of each digest written: standard Base64, hex, or an ETag.
enum class TSumForm { Base64, Hex, ETag };

/// A checksum's bytes, up to SHA-256's 32; the bytes past Size stay zero.
class TSumBytes {
public:
  static constexpr std::size_t MostSize = 32;

  TSumBytes() = default;
  /// An MD5 (implicit: most digests are one).
  TSumBytes(const TDigestBytes& Bytes) noexcept; // NOLINT(google-explicit-constructor)
  /// The first MostSize bytes of Bytes at most.
  explicit TSumBytes(std::span<const std::uint8_t> Bytes) noexcept;

  std::span<const std::uint8_t> Span() const noexcept { return {FData.data(), FSize}; }
  std::size_t Size() const noexcept { return FSize; }
  /// For writing: the first Size bytes, Size at most MostSize.
  std::span<std::uint8_t> Resize(std::size_t Size) noexcept;
  bool operator==(const TSumBytes&) const = default;

private:
  std::array<std::uint8_t, MostSize> FData{};
  std::size_t FSize = 0;
};

/// What reading one input gives: the checksum, and for a multipart one (an ETag, a composite
/// checksum) of more than one part the count of parts (0 for every other digest; an ETag of
/// one part or none is the plain MD5).
struct TSumDigest {
  TSumBytes Bytes{};
  std::uint64_t Parts = 0;
  bool operator==(const TSumDigest&) const = default;
};

/// The one place a digest becomes text: padded standard Base64 (24 characters for an MD5),
/// lower-case hex digits (32), or for an ETag the hex digits; each followed by "-" and the
/// count of parts when there is one.
std::string DigestText(const TSumDigest& Digest, TSumForm Form);

/// A digest as a list line gives it, decoded once: its bytes, and for an ETag the count
/// written after "-" (0 when none is).
struct TListedDigest {
  TSumBytes Bytes{};
  std::uint64_t Parts = 0;
  /// False for a count beyond 64 bits: well formed, but no file has that many parts.
  bool PartsFit = true;
};

/// Reads the digest of a list line for Algorithm. An MD5: 32 hex digits (either case),
/// optionally followed by "-" and a count of up to 20 digits that does not begin with 0, the
/// whole perhaps in double quotes; or, without ETags (no rule given), strict Base64 in the
/// standard or the URL-safe alphabet, padded (24 characters) or not (22). Another algorithm:
/// its bytes in hex or in any of those Base64 forms, followed by the count only when it has
/// a composite checksum; no quotes. Nothing for anything else, a digest of another length
/// among them.
std::optional<TListedDigest>
ReadListedDigest(std::string_view Text, bool ETags,
                 TSumAlgorithm Algorithm = TSumAlgorithm::MD5) noexcept;

/// Whether the listed digest is the one computed: the same bytes and the same count.
bool Matches(const TListedDigest& Listed, const TSumDigest& Computed) noexcept;

} // namespace md5b64

#endif
