// SPDX-License-Identifier: MIT
// CodingResult: the names of the coding error kinds, and the error raised for them.
#include "coders/CodingResult.h"

#include <iterator>
#include <string>

namespace md5b64 {

namespace {

// In the order of TCodingError.
constexpr const char* ErrorNames[] = {
    "no error",           "invalid character", "truncated text",       "misplaced pad",
    "non-canonical text", "buffer too small",  "misplaced line break",
};
static_assert(std::size(ErrorNames) ==
              static_cast<std::size_t>(TCodingError::MisplacedLineBreak) + 1);

} // namespace

const char* CodingErrorName(TCodingError Error) noexcept {
  const auto Index = static_cast<std::size_t>(Error);
  return Index < std::size(ErrorNames) ? ErrorNames[Index] : "unknown error";
}

void RaiseCodingError(const TCodingResult& Result, std::string_view Coding) {
  // "Invalid character at position 5 of the hex text.", "Buffer too small for hex: 32 needed."
  std::string Message = CodingErrorName(Result.Error);
  Message[0] = static_cast<char>(Message[0] - 'a' + 'A');
  if (Result.Error == TCodingError::BufferTooSmall)
    Message += " for " + std::string(Coding) + ": " + std::to_string(Result.Position) + " needed.";
  else
    Message += " at position " + std::to_string(Result.Position) + " of the " +
               std::string(Coding) + " text.";
  throw EIdCodingError(Result.Error, Result.Position, std::move(Message));
}

} // namespace md5b64
