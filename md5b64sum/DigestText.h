// SPDX-License-Identifier: MIT
// A digest as md5b64sum computes it, its text, and a digest as a list gives it.
#ifndef MD5B64_MD5B64SUM_DIGESTTEXT_H
#define MD5B64_MD5B64SUM_DIGESTTEXT_H

#include "coders/Digest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace md5b64 {

/// The text form of each digest written: standard Base64, hex, or an ETag.
enum class TSumForm { Base64, Hex, ETag };

/// What reading one input gives: the MD5, and for an ETag of more than one part the count
/// of parts (0 for every other digest; an ETag of one part or none is the plain MD5).
struct TSumDigest {
  TDigestBytes Bytes{};
  std::uint64_t Parts = 0;
  bool operator==(const TSumDigest&) const = default;
};

/// The one place a digest becomes text: the 24 characters of padded standard Base64, the
/// 32 lower-case hex digits, or for an ETag the hex digits with "-" and the count of parts
/// when there is one.
std::string DigestText(const TSumDigest& Digest, TSumForm Form);

/// A digest as a list line gives it, decoded once: its bytes, and for an ETag the count
/// written after "-" (0 when none is).
struct TListedDigest {
  TDigestBytes Bytes{};
  std::uint64_t Parts = 0;
  /// False for a count beyond 64 bits: well formed, but no file has that many parts.
  bool PartsFit = true;
};

/// Reads the digest of a list line: 32 hex digits (either case), optionally followed by "-"
/// and a count of up to 20 digits that does not begin with 0, the whole perhaps in double
/// quotes; or, without ETags (no rule given), strict Base64 in the standard or the URL-safe
/// alphabet, padded (24 characters) or not (22). Nothing for anything else.
std::optional<TListedDigest> ReadListedDigest(std::string_view Text, bool ETags) noexcept;

/// Whether the listed digest is the one computed: the same bytes and the same count.
bool Matches(const TListedDigest& Listed, const TSumDigest& Computed) noexcept;

} // namespace md5b64

#endif
