// SPDX-License-Identifier: MIT
// The shell has split the arguments and expanded any wildcards already.
#include "platform/internal/OsArguments.h"

namespace md5b64 {

std::vector<std::string> OsProgramArguments(int ArgCount, char** Args) {
  std::vector<std::string> Arguments;
  for (int Index = 1; Index < ArgCount; ++Index)
    Arguments.emplace_back(Args[Index]);
  return Arguments;
}

} // namespace md5b64
