// SPDX-License-Identifier: MIT
// md5b64sum's arguments as UTF-8 text; one implementation per OS.
#ifndef MD5B64_PLATFORM_INTERNAL_OSARGUMENTS_H
#define MD5B64_PLATFORM_INTERNAL_OSARGUMENTS_H

#include <string>
#include <vector>

namespace md5b64 {

/// The arguments after the program's name. POSIX: argv as main received it. Windows: the
/// wide command line as UTF-8, split by SplitRuntimeCommandLine, with each pattern
/// replaced by the names it matches in its folder, sorted, or left as it is when it
/// matches none.
std::vector<std::string> OsProgramArguments(int ArgCount, char** Args);

} // namespace md5b64

#endif
