// SPDX-License-Identifier: MIT
// IdErrors: the coding library's error classes, apart from the coders, so that the one-call
// functions that raise them need nothing of the stream and component layers.
#ifndef MD5B64_CODERS_IDERRORS_H
#define MD5B64_CODERS_IDERRORS_H

#include "md5b64/Export.h"

#include "platform/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace md5b64 {

/// The coding modules' own error class.
class MD5B64_API EIdException : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EIdException"; }
};

/// Why a text could not be coded. Positions are byte offsets into the input text.
enum class TCodingError : std::uint8_t {
  None,
  /// A character outside the coding's alphabet (whitespace included where it is not allowed).
  InvalidCharacter,
  /// The text ends inside a group: an odd number of hex digits, a lone last Base64 character,
  /// or a group without the padding the form requires.
  Truncated,
  /// A pad character where none may stand, or data after the pads.
  MisplacedPad,
  /// The bits after the last whole byte of a Base64 text are not all zero: another text
  /// decodes to the same bytes, and a strict decoder accepts only the canonical one.
  NonCanonical,
  /// The caller's buffer is smaller than the result.
  BufferTooSmall,
  /// A line break missing where the form's line length puts one, or standing where it
  /// does not (strict decoding of a wrapped form).
  MisplacedLineBreak,
};

/// Raised by the throwing one-call forms (hex, Base64, Content-MD5); carries the kind and
/// position as well as the message.
class MD5B64_API EIdCodingError : public EIdException {
public:
  EIdCodingError(TCodingError Kind, std::size_t Position, std::string Message)
      : EIdException(std::move(Message)), FKind(Kind), FPosition(Position) {}
  const char* ClassName() const noexcept override { return "EIdCodingError"; }

  TCodingError Kind() const noexcept { return FKind; }
  std::size_t Position() const noexcept { return FPosition; }

private:
  TCodingError FKind;
  std::size_t FPosition;
};

} // namespace md5b64

#endif
