// SPDX-License-Identifier: MIT
// The lines of a checksum list, read through a buffer of its own.
#ifndef MD5B64_MD5B64SUM_LINESOURCE_H
#define MD5B64_MD5B64SUM_LINESOURCE_H

#include "platform/internal/OsFiles.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace md5b64 {

/// Reads the lines of an open list; Error tells when the list itself could not be read.
class TLineSource {
public:
  explicit TLineSource(TOsInputFile File) : FFile(File), FBuffer(64 * 1024) {}
  /// The next line with its line feed removed; nothing at the end or on an error. A last
  /// line without a line feed is a line.
  std::optional<std::string> Next();
  /// 0, or the error number of the read that failed.
  int Error() const noexcept { return FError; }
  /// True when the list opened with a UTF-16 byte-order mark (only looked for where
  /// OsListsMayHaveByteOrderMark); it then gives no lines. A UTF-8 mark is skipped.
  bool Utf16() const noexcept { return FUtf16; }

private:
  /// Looks at the list's first read: skips a UTF-8 mark; false at a UTF-16 one.
  bool SkipByteOrderMark() noexcept;

  TOsInputFile FFile;
  std::vector<char> FBuffer;
  std::size_t FPos = 0;
  std::size_t FFill = 0;
  bool FEnd = false;
  bool FStarted = false;
  bool FUtf16 = false;
  int FError = 0;
};

} // namespace md5b64

#endif
