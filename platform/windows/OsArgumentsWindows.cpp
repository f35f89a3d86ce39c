// SPDX-License-Identifier: MIT
// cmd.exe passes a command line as typed: the arguments are split and their wildcards
// expanded here, in UTF-16 throughout, so that no name is lost to the ANSI code page.
#include "platform/internal/CommandLine.h"
#include "platform/internal/OsArguments.h"
#include "platform/internal/OsWide.h"

#include <windows.h>

#include <algorithm>

namespace md5b64 {

namespace {

// The names Pattern matches, its folder part kept as typed, sorted without regard to case
// as dir lists them; none when the folder part holds a wildcard too.
std::vector<std::string> Expand(const std::string& Pattern) {
  const std::size_t Cut = Pattern.find_last_of("\\/:");
  const std::size_t NameAt = Cut == std::string::npos ? 0 : Cut + 1;
  const std::string Folder = Pattern.substr(0, NameAt);
  if (Folder.find_first_of("*?") != std::string::npos)
    return {};
  WIN32_FIND_DATAW Found;
  const HANDLE Search = FindFirstFileExW(OsWideFromUtf8(Pattern).c_str(), FindExInfoBasic, &Found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (Search == INVALID_HANDLE_VALUE)
    return {};
  std::vector<std::wstring> Names;
  do {
    const std::wstring_view Name = Found.cFileName;
    if (Name != L"." && Name != L"..")
      Names.emplace_back(Name);
  } while (FindNextFileW(Search, &Found));
  FindClose(Search);
  std::sort(Names.begin(), Names.end(), [](const std::wstring& A, const std::wstring& B) {
    const int Order = CompareStringOrdinal(A.c_str(), -1, B.c_str(), -1, TRUE);
    return Order != CSTR_EQUAL ? Order == CSTR_LESS_THAN : A < B;
  });
  std::vector<std::string> Matches;
  Matches.reserve(Names.size());
  for (const std::wstring& Name : Names) {
    Matches.push_back(Folder);
    Matches.back() += OsUtf8FromWide(Name);
  }
  return Matches;
}

} // namespace

std::vector<std::string> OsProgramArguments(int, char**) {
  const wchar_t* Line = GetCommandLineW();
  std::vector<std::string> Arguments;
  if (Line == nullptr)
    return Arguments;
  for (TSplitArgument& Argument : SplitRuntimeCommandLine(OsUtf8FromWide(Line))) {
    std::vector<std::string> Matches;
    if (Argument.Pattern)
      Matches = Expand(Argument.Text);
    if (Matches.empty())
      Arguments.push_back(std::move(Argument.Text));
    else
      Arguments.insert(Arguments.end(), std::make_move_iterator(Matches.begin()),
                       std::make_move_iterator(Matches.end()));
  }
  return Arguments;
}

} // namespace md5b64
