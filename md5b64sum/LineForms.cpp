// SPDX-License-Identifier: MIT
// The writing of the line forms, and the start of a tagged line.
#include "md5b64sum/LineForms.h"

#include "md5b64sum/Names.h"

namespace md5b64 {

namespace {

// Whether Text begins with Word and " (", or Word and "(".
bool BeginsTag(std::string_view Text, std::string_view Word) noexcept {
  if (!Text.starts_with(Word))
    return false;
  Text.remove_prefix(Word.size());
  if (Text.starts_with(' '))
    Text.remove_prefix(1);
  return Text.starts_with(TagOpen.back());
}

} // namespace

std::optional<TSumAlgorithm> TaggedLineAlgorithm(std::string_view Text) noexcept {
  if (BeginsTag(Text, ETagTagOpen.substr(0, ETagTagOpen.size() - 2)))
    return TSumAlgorithm::MD5;
  for (const TSumAlgorithm Algorithm :
       {TSumAlgorithm::MD5, TSumAlgorithm::CRC32, TSumAlgorithm::CRC32C, TSumAlgorithm::CRC64NVME,
        TSumAlgorithm::SHA1, TSumAlgorithm::SHA256})
    if (BeginsTag(Text, AlgorithmName(Algorithm)))
      return Algorithm;
  return std::nullopt;
}

std::string FormatSumLine(std::string_view Digest, std::string_view Name, const TLineForm& Form) {
  const bool Escape = Form.MayEscape && NameNeedsEscape(Name);
  const std::string Escaped = Escape ? EscapeName(Name) : std::string();
  const std::string_view Shown = Escape ? std::string_view(Escaped) : Name;
  std::string Line;
  const std::string_view Word =
      Form.ETag ? ETagTagOpen.substr(0, ETagTagOpen.size() - 2) : AlgorithmName(Form.Algorithm);
  Line.reserve(Digest.size() + Shown.size() + Word.size() + 6);
  if (Escape)
    Line += EscapedLineMark;
  if (Form.Tagged) {
    Line += Word;
    Line += TagOpen.substr(TagOpen.size() - 2);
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
