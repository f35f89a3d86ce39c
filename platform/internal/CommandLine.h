// SPDX-License-Identifier: MIT
// The program's arguments, and the splitting of a command line that arrives as one string.
#ifndef MD5B64_PLATFORM_INTERNAL_COMMANDLINE_H
#define MD5B64_PLATFORM_INTERNAL_COMMANDLINE_H

#include "md5b64/Export.h"

#include "platform/CodePage.h"

#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {

/// Returns piece Index (0 is the program's name) of a one-string command line, or the empty
/// text when there are fewer pieces. Before each piece, bytes 1 to 32 are skipped, and so is
/// every pair of double quotes that stands there (an empty quoted argument is no piece).
/// A piece runs to the first byte from 0 to 32 outside double quotes; inside them bytes 1 to
/// 32 belong to the piece, and the quotes themselves are dropped. There is no escape
/// character. Characters are stepped with IsLeadByte, so a double-byte character is never
/// split. The line ends at its first zero byte.
MD5B64_API std::string GetParamFromCommandLine(std::string_view CommandLine, int Index,
                                               TLeadBytePredicate IsLeadByte);

/// One argument split by SplitRuntimeCommandLine.
struct TSplitArgument {
  std::string Text;
  /// A '*' or '?' stood outside double quotes: the argument is a wildcard pattern.
  bool Pattern = false;
};

/// The arguments after the program's name in a one-string command line, split by the rules
/// of the Microsoft C runtime: spaces and tabs separate; double quotes group, and "" inside
/// them is a quote; 2n backslashes before a quote give n and the quote groups, 2n+1 give n
/// and a quote; other backslashes are plain. The program's name runs to the first space or
/// tab, or between quotes when it opens with one. Works on UTF-8 as well as on any
/// single-byte text.
MD5B64_API std::vector<TSplitArgument> SplitRuntimeCommandLine(std::string_view CommandLine);

/// Keeps the arguments as main received them (argv). Where the platform hands over one
/// string instead, ParamStr splits that string and the kept arguments are not used.
MD5B64_API void SetProgramArguments(int ArgCount, char** Args) noexcept;

/// Argument Index of the program, 0 being its name; the empty text when there is none.
/// The bytes are those the platform delivers, with no conversion.
MD5B64_API std::string ParamStr(int Index);

/// False when ParamStr(Index) is not the argument as typed, only a stand-in for it (on
/// Windows: a character that the ANSI code page cannot hold).
MD5B64_API bool ParamIsExact(int Index);

} // namespace md5b64

#endif
