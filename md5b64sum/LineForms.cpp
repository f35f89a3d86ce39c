// SPDX-License-Identifier: MIT
// The writing of the line forms, and the start of a tagged line.
#include "md5b64sum/LineForms.h"

#include "md5b64sum/Names.h"

namespace md5b64 {

bool BeginsTaggedLine(std::string_view Text) noexcept {
  for (const std::string_view Open : {TagOpen, ETagTagOpen}) {
    const std::size_t WordSize = Open.size() - 2;
    if (Text.starts_with(Open) || (Text.starts_with(Open.substr(0, WordSize)) &&
                                   Text.substr(WordSize).starts_with(Open.back())))
      return true;
  }
  return false;
}

std::string FormatSumLine(std::string_view Digest, std::string_view Name, const TLineForm& Form) {
  const bool Escape = Form.MayEscape && NameNeedsEscape(Name);
  const std::string Escaped = Escape ? EscapeName(Name) : std::string();
  const std::string_view Shown = Escape ? std::string_view(Escaped) : Name;
  std::string Line;
  Line.reserve(Digest.size() + Shown.size() + TagOpen.size() + 4);
  if (Escape)
    Line += EscapedLineMark;
  if (Form.Tagged) {
    Line += Form.ETag ? ETagTagOpen : TagOpen;
    Line += Shown;
    Line += TagNameEnd;
    Line += ' ';
    Line += TagEquals;
    Line += ' ';
    Line += Digest;
  } else {
    Line += Digest;
    Line += ' ';
    Line += Form.Binary ? BinaryModeMarker : TextModeMarker;
    Line += Shown;
  }
  return Line;
}

std::string FormatCheckResultLine(std::string_view Name, std::string_view Result) {
  std::string Line;
  // Room for the line's end too, which the output adds: a long name is not copied again.
  Line.reserve(Name.size() + Result.size() + 4);
  if (Name.find('\n') != std::string_view::npos) {
    Line += EscapedLineMark;
    Line += EscapeName(Name);
  } else {
    Line += Name;
  }
  Line += ": ";
  Line += Result;
  return Line;
}

} // namespace md5b64
