// SPDX-License-Identifier: MIT
#include "md5b64sum/CheckLines.h"

#include "md5b64sum/LineForms.h"
#include "md5b64sum/Names.h"

namespace md5b64 {

namespace {

bool IsBlank(char Character) noexcept {
  return Character == ' ' || Character == '\t';
}

// Cuts the name out of Line, which becomes it: [Begin, End), unescaped when Escaped, up
// to its first zero byte. False when the escapes are not well formed.
bool CutName(std::string& Line, std::size_t Begin, std::size_t End, bool Escaped) {
  Line.erase(End);
  Line.erase(0, Begin);
  if (Escaped && !UnescapeNameInPlace(Line))
    return false;
  if (const std::size_t Zero = Line.find('\0'); Zero != std::string::npos)
    Line.erase(Zero);
  return true;
}

} // namespace

std::optional<TCheckLine> TCheckLineReader::Read(std::string Line) {
  std::size_t Start = 0;
  while (Start < Line.size() && IsBlank(Line[Start]))
    ++Start;
  const bool Escaped = Start < Line.size() && Line[Start] == EscapedLineMark;
  if (Escaped)
    ++Start;
  // No Base64 digest holds a space or "(", so these lines cannot be untagged ones.
  const std::string_view Rest = std::string_view(Line).substr(Start);
  if (const std::optional<TSumAlgorithm> Algorithm = TaggedLineAlgorithm(Rest))
    return ReadTagged(Line, Start, Escaped, *Algorithm);
  return ReadUntagged(Line, Start, Escaped);
}

std::optional<TCheckLine> TCheckLineReader::ReadTagged(std::string& Line, std::size_t Start,
                                                       bool Escaped,
                                                       TSumAlgorithm Algorithm) const {
  // The name ends at the last ")", so a name may hold one.
  const std::size_t Open = Line.find(TagOpen.back(), Start);
  const std::size_t Close = Line.rfind(TagNameEnd);
  if (Close == std::string::npos || Close < Open)
    return std::nullopt;
  std::size_t After = Close + 1;
  while (After < Line.size() && IsBlank(Line[After]))
    ++After;
  if (After == Line.size() || Line[After] != TagEquals)
    return std::nullopt;
  ++After;
  while (After < Line.size() && IsBlank(Line[After]))
    ++After;
  std::string_view Digest = std::string_view(Line).substr(After);
  Digest = Digest.substr(0, Digest.find('\0'));
  const std::optional<TListedDigest> Listed = ReadListedDigest(Digest, FETags, Algorithm);
  if (!Listed)
    return std::nullopt;
  TCheckLine Result{*Listed, {}, Algorithm};
  if (!CutName(Line, Open + 1, Close, Escaped))
    return std::nullopt;
  Result.Name = std::move(Line);
  return Result;
}

std::optional<TCheckLine> TCheckLineReader::ReadUntagged(std::string& Line, std::size_t Start,
                                                         bool Escaped) {
  std::size_t End = Start;
  while (End < Line.size() && !IsBlank(Line[End]))
    ++End;
  // The digest, a blank and at least one character.
  if (Line.size() - End < 2)
    return std::nullopt;
  const std::string_view Digest = std::string_view(Line).substr(Start, End - Start);
  const std::optional<TListedDigest> Listed = ReadListedDigest(Digest, FETags, FUntagged);
  if (!Listed)
    return std::nullopt;
  std::size_t NameBegin = End + 1;
  const char Next = Line[NameBegin];
  if (Line.size() - NameBegin == 1 || (Next != TextModeMarker && Next != BinaryModeMarker)) {
    // Only the form without a marker can read this line.
    if (FMarkers == TMarkers::Present)
      return std::nullopt;
    FMarkers = TMarkers::Absent;
  } else if (FMarkers != TMarkers::Absent) {
    FMarkers = TMarkers::Present;
    ++NameBegin;
  }
  TCheckLine Result{*Listed, {}, FUntagged};
  if (!CutName(Line, NameBegin, Line.size(), Escaped))
    return std::nullopt;
  Result.Name = std::move(Line);
  return Result;
}

} // namespace md5b64
