// SPDX-License-Identifier: MIT
// Lines cut out of a list as its reads come in.
#include "md5b64sum/LineSource.h"

#include <algorithm>
#include <string_view>

namespace md5b64 {

bool TLineSource::SkipByteOrderMark() noexcept {
  // The first read holds the whole mark, unless the list is shorter.
  const std::string_view Start(FBuffer.data(), FFill);
  if (Start.starts_with("\xFF\xFE") || Start.starts_with("\xFE\xFF")) {
    FUtf16 = true;
    FEnd = true;
    FFill = 0;
    return false;
  }
  if (Start.starts_with("\xEF\xBB\xBF"))
    FPos = 3;
  return true;
}

std::optional<std::string> TLineSource::Next() {
  std::string Line;
  for (;;) {
    if (FPos == FFill) {
      if (FError != 0 || FEnd)
        break;
      std::size_t Got = 0;
      FError = OsReadInputFile(FFile, FBuffer.data(), FBuffer.size(), Got);
      FPos = 0;
      FFill = Got;
      if (FError != 0 || Got == 0) {
        FEnd = true;
        break;
      }
      if (!FStarted && OsListsMayHaveByteOrderMark && !SkipByteOrderMark())
        break;
      FStarted = true;
    }
    const char* Start = FBuffer.data() + FPos;
    const char* Stop = FBuffer.data() + FFill;
    const char* Feed = std::find(Start, Stop, '\n');
    Line.append(Start, Feed);
    FPos = static_cast<std::size_t>(Feed - FBuffer.data());
    if (Feed != Stop) {
      ++FPos;
      return Line;
    }
  }
  if (Line.empty())
    return std::nullopt;
  return Line;
}

} // namespace md5b64
