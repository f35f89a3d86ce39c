// SPDX-License-Identifier: MIT
// Lines cut out of a list as its reads come in.
#include "md5b64sum/LineSource.h"

#include <algorithm>

namespace md5b64 {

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
