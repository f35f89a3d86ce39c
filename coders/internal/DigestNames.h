// SPDX-License-Identifier: MIT
// DigestNames: how a digest's name is matched, for the classic registry and for the digests
// chosen at run time alike.
#ifndef MD5B64_CODERS_INTERNAL_DIGESTNAMES_H
#define MD5B64_CODERS_INTERNAL_DIGESTNAMES_H

#include <algorithm>
#include <string_view>

namespace md5b64::internal {

/// The digests are registered under the experimental transfer encodings "x-rsa-md5" and the
/// like; their common names ("MD5", "md5") are those names without this prefix.
inline constexpr std::string_view DigestMediaTypePrefix = "x-rsa-";

/// Media types, transfer encodings and digest names compare without regard to case
/// (RFC 2045, sections 5.1 and 6.1), in ASCII only.
constexpr bool SameTextAscii(std::string_view A, std::string_view B) noexcept {
  const auto Lower = [](char C) noexcept {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
  };
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
                                            [&](char X, char Y) { return Lower(X) == Lower(Y); });
}

/// Whether Name is the digest CommonName, as itself or as its registered media type.
constexpr bool IsDigestName(std::string_view Name, std::string_view CommonName) noexcept {
  if (SameTextAscii(Name, CommonName))
    return true;
  return Name.size() == DigestMediaTypePrefix.size() + CommonName.size() &&
         SameTextAscii(Name.substr(0, DigestMediaTypePrefix.size()), DigestMediaTypePrefix) &&
         SameTextAscii(Name.substr(DigestMediaTypePrefix.size()), CommonName);
}

} // namespace md5b64::internal

#endif // MD5B64_CODERS_INTERNAL_DIGESTNAMES_H
