// SPDX-License-Identifier: MIT
// The lines md5b64sum writes and --check reads back, in md5sum's forms.
#ifndef MD5B64_MD5B64SUM_LINEFORMS_H
#define MD5B64_MD5B64SUM_LINEFORMS_H

#include "md5b64sum/Algorithms.h"

#include <optional>
#include <string>
#include <string_view>

namespace md5b64 {

// A list line is one of
//   DIGEST  NAME            untagged, text mode
//   DIGEST *NAME            untagged, binary mode
//   MD5 (NAME) = DIGEST     tagged
//   ETag (NAME) = DIGEST    tagged, an ETag
//   SHA256 (NAME) = DIGEST  tagged, another algorithm (named as AlgorithmName gives it)
// with a backslash before it all when NAME is written escaped (see Names.h). DIGEST is
// Base64, hex, or an ETag: hex, "-" and the count of parts; a composite checksum is Base64 or
// hex with "-" and the count.

/// What a tagged line begins with, as written.
inline constexpr std::string_view TagOpen = "MD5 (";
/// The same for an ETag, which is no MD5 once it has parts.
inline constexpr std::string_view ETagTagOpen = "ETag (";
/// Where its name ends, and what stands between that and the digest.
inline constexpr char TagNameEnd = ')';
inline constexpr char TagEquals = '=';
/// The mark before a line whose name is escaped.
inline constexpr char EscapedLineMark = '\\';
/// The markers of the untagged form after the digest and a blank.
inline constexpr char TextModeMarker = ' ';
inline constexpr char BinaryModeMarker = '*';

/// The algorithm of the tagged line that Text begins: its word ("MD5", "ETag" for an MD5,
/// "SHA256", ...) and " (", or the word and "(" without the space, which md5sum reads too.
/// Nothing when Text begins no tagged line.
std::optional<TSumAlgorithm> TaggedLineAlgorithm(std::string_view Text) noexcept;
/// Whether Text begins a tagged line of any algorithm.
inline bool BeginsTaggedLine(std::string_view Text) noexcept {
  return TaggedLineAlgorithm(Text).has_value();
}

/// How a line is written.
struct TLineForm {
  bool Tagged = false;
  bool Binary = false; // untagged lines only
  /// Names that need it are escaped; not with --zero, whose lines may hold any byte.
  bool MayEscape = true;
  bool ETag = false; // tagged lines only: ETagTagOpen
  /// Tagged lines only: the word that names the digest (an ETag's is "ETag" whatever this).
  TSumAlgorithm Algorithm = TSumAlgorithm::MD5;
};

/// The line for Digest (as text) and Name, without its end.
std::string FormatSumLine(std::string_view Digest, std::string_view Name, const TLineForm& Form);

/// The line --check writes for a name it checked, without its end: "NAME: RESULT", the name
/// escaped behind the mark when it holds a line feed, the one character that would break
/// the line.
std::string FormatCheckResultLine(std::string_view Name, std::string_view Result);

} // namespace md5b64

#endif
