// SPDX-License-Identifier: MIT
// The lines of a checksum list: which digest they give for which name.
#ifndef MD5B64_MD5B64SUM_CHECKLINES_H
#define MD5B64_MD5B64SUM_CHECKLINES_H

#include <optional>
#include <string>
#include <string_view>

namespace md5b64 {

/// What a list line says: the digest as written and the (unescaped) name.
struct TCheckLine {
  std::string Digest;
  std::string Name;
};

/// Tells whether Text has the form of a digest for the list at hand: 32 hex digits or 24
/// Base64 characters, or with ETags an ETag (32 hex digits, optionally "-" and a count).
using TDigestSyntax = bool (*)(std::string_view Text);

/// Reads lists line by line. One reader serves a whole run, every list of it: the first
/// untagged line that can only be read without a marker ("DIGEST NAME", as BSD's md5 -r
/// writes) makes every later untagged line be read so, a "*" or a blank after the first
/// blank then being part of the name; until then, or once a line has had a marker, a line
/// that cannot have one is malformed. So a name cannot gain or lose a leading blank or "*"
/// from one line to the next.
class TCheckLineReader {
public:
  explicit TCheckLineReader(TDigestSyntax Syntax) noexcept : FSyntax(Syntax) {}

  /// Line without its line end (LF, or CR LF); taken by value so that a long name is cut
  /// out of it where it lies. Nothing when it is not well formed: after any spaces and tabs
  /// and a "\" when the name is escaped, it must be "MD5 (NAME) = DIGEST" (the space before
  /// "(" optional, any blanks around "=") or "DIGEST", a space or tab, an optional marker
  /// (" " or "*") and a name. A name ends at a zero byte.
  std::optional<TCheckLine> Read(std::string Line);

private:
  std::optional<TCheckLine> ReadTagged(std::string& Line, std::size_t Start, bool Escaped) const;
  std::optional<TCheckLine> ReadUntagged(std::string& Line, std::size_t Start, bool Escaped);

  enum class TMarkers { Unknown, Present, Absent };
  TDigestSyntax FSyntax;
  TMarkers FMarkers = TMarkers::Unknown;
};

/// The digest syntaxes of the two kinds of list.
bool IsDigestSyntax(std::string_view Text) noexcept;
bool IsETagSyntax(std::string_view Text) noexcept;

} // namespace md5b64

#endif
