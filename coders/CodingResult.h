// SPDX-License-Identifier: MIT
// CodingResult: what the text codings (hex, the Base64 forms) report when they do not throw,
// and how a failed result becomes the error they throw (coders/IdErrors.h).
#ifndef MD5B64_CODERS_CODINGRESULT_H
#define MD5B64_CODERS_CODINGRESULT_H

#include "md5b64/Export.h"

#include "coders/IdErrors.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace md5b64 {

/// The outcome of a non-throwing coding call: the error and where it stands, or success and
/// the number of bytes or characters written.
struct MD5B64_API TCodingResult {
  TCodingError Error = TCodingError::None;
  /// Offset into the input of the first offending character (or its end for Truncated);
  /// for BufferTooSmall, the size the buffer needs.
  std::size_t Position = 0;
  /// Bytes or characters written on success.
  std::size_t Size = 0;

  bool Ok() const noexcept { return Error == TCodingError::None; }
  explicit operator bool() const noexcept { return Ok(); }
};

/// A short English name of the error kind ("invalid character", ...).
MD5B64_API const char* CodingErrorName(TCodingError Error) noexcept;

/// Raises EIdCodingError for the failed Result, with a message naming the kind, the coding
/// (Coding, such as "hex") and the position or, for BufferTooSmall, the size needed.
[[noreturn]] void RaiseCodingError(const TCodingResult& Result, std::string_view Coding);

} // namespace md5b64

#endif
