// SPDX-License-Identifier: MIT
// Windows hands a program its command line as one string; the arguments are split from it
// here, by the same rules on every run, rather than by the C runtime.
#include "platform/internal/CommandLine.h"
#include "platform/internal/OsCodePage.h"
#include "platform/internal/OsCommandLine.h"
#include "platform/internal/OsWide.h"

#include <windows.h>

#include <climits>

namespace md5b64 {

std::string OsParamStr(int Index, const TProgramArguments&) {
  // The C runtime's argv is its own split of the command line (with its own quoting rules,
  // and wildcard expansion where enabled), so it is not used. GetCommandLineA gives the
  // line in the ANSI code page, the same page whose lead bytes step the characters.
  const char* Line = GetCommandLineA();
  if (Line == nullptr)
    return {};
  return GetParamFromCommandLine(Line, Index, &OsIsLeadByte);
}

namespace {

bool NoLeadByte(unsigned char) noexcept {
  return false;
}

} // namespace

bool OsParamIsExact(int Index, const TProgramArguments& Arguments) {
  // The ANSI line is the wide one converted with best-fit look-alikes and '?' for the
  // rest. The same piece of the wide line, converted without them, must give the same
  // bytes; a look-alike such as a quote or a space would also have moved the pieces.
  const wchar_t* WideLine = GetCommandLineW();
  if (WideLine == nullptr)
    return true;
  // UTF-8 has no byte below 128 inside a character, so the ASCII rules split it as well.
  const std::wstring Piece =
      OsWideFromUtf8(GetParamFromCommandLine(OsUtf8FromWide(WideLine), Index, &NoLeadByte));
  const std::string Ansi = OsParamStr(Index, Arguments);
  if (Piece.empty() || Piece.size() > INT_MAX / 2)
    return Ansi.empty() && Piece.empty();
  const UINT CodePage = GetACP();
  // UTF-8 as the ANSI code page holds every character; it takes no flags.
  const bool Utf8 = CodePage == CP_UTF8;
  const DWORD Flags = Utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL UsedDefault = FALSE;
  BOOL* const UsedDefaultArgument = Utf8 ? nullptr : &UsedDefault;
  const int Size = static_cast<int>(Piece.size());
  const int Length = WideCharToMultiByte(CodePage, Flags, Piece.data(), Size, nullptr, 0, nullptr,
                                         UsedDefaultArgument);
  if (Length <= 0 || UsedDefault)
    return false;
  std::string Bytes(static_cast<std::size_t>(Length), '\0');
  WideCharToMultiByte(CodePage, Flags, Piece.data(), Size, Bytes.data(), Length, nullptr,
                      UsedDefaultArgument);
  return !UsedDefault && Bytes == Ansi;
}

} // namespace md5b64
