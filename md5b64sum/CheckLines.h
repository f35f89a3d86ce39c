// SPDX-License-Identifier: MIT
// The lines of a checksum list: which digest they give for which name.
#ifndef MD5B64_MD5B64SUM_CHECKLINES_H
#define MD5B64_MD5B64SUM_CHECKLINES_H

#include "md5b64sum/DigestText.h"

#include <optional>
#include <string>
#include <string_view>

namespace md5b64 {

/// What a list line says: the digest, decoded, its algorithm, and the (unescaped) name.
struct TCheckLine {
  TListedDigest Digest;
  std::string Name;
  TSumAlgorithm Algorithm = TSumAlgorithm::MD5;
};

/// Reads lists line by line. One reader serves a whole run, every list of it: the first
/// untagged line that can only be read without a marker ("DIGEST NAME", as BSD's md5 -r
/// writes) makes every later untagged line be read so, a "*" or a blank after the first
/// blank then being part of the name; until then, or once a line has had a marker, a line
/// that cannot have one is malformed. So a name cannot gain or lose a leading blank or "*"
/// from one line to the next.
class TCheckLineReader {
public:
  /// ETags: the digests are ETags (ReadListedDigest tells which digests a line may hold).
  /// Untagged: the algorithm of untagged lines; a tagged line names its own.
  explicit TCheckLineReader(bool ETags, TSumAlgorithm Untagged = TSumAlgorithm::MD5) noexcept
      : FETags(ETags), FUntagged(Untagged) {}

  /// Line without its line end (LF, or CR LF); taken by value so that a long name is cut
  /// out of it where it lies. Nothing when it is not well formed: after any spaces and tabs
  /// and a "\" when the name is escaped, it must be "MD5 (NAME) = DIGEST" or the same with
  /// another algorithm's word (the space before "(" optional, any blanks around "="), with a
  /// digest of that algorithm's length; or "DIGEST", a space or tab, an optional marker
  /// (" " or "*") and a name. A name ends at a zero byte.
  std::optional<TCheckLine> Read(std::string Line);

private:
  std::optional<TCheckLine> ReadTagged(std::string& Line, std::size_t Start, bool Escaped,
                                       TSumAlgorithm Algorithm) const;
  std::optional<TCheckLine> ReadUntagged(std::string& Line, std::size_t Start, bool Escaped);

  enum class TMarkers { Unknown, Present, Absent };
  bool FETags;
  TSumAlgorithm FUntagged;
  TMarkers FMarkers = TMarkers::Unknown;
};

} // namespace md5b64

#endif
