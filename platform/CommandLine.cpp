// SPDX-License-Identifier: MIT
#include "platform/internal/CommandLine.h"

#include "platform/internal/OsCommandLine.h"

#include <utility>

namespace md5b64 {

namespace {

// Byte 0 counts as no separator here, but UpToFirstZero has already cut the line at its first zero
// byte, so none reaches these helpers.
bool IsSeparator(unsigned char Byte) {
  return Byte >= 1 && Byte <= 32;
}

// Skips separators and empty quoted arguments before a piece.
std::size_t SkipToPiece(std::string_view Line, std::size_t At) {
  // The loop alternates the two skips, so in `x "" "" y` both empty pairs vanish and the pieces
  // are x and y.
  for (;;) {
    while (At < Line.size() && IsSeparator(static_cast<unsigned char>(Line[At])))
      ++At;
    if (At + 1 < Line.size() && Line[At] == '"' && Line[At + 1] == '"')
      At += 2;
    else
      return At;
  }
}

// Reads one piece starting at At; returns the position after it.
std::size_t ReadPiece(std::string_view Line, std::size_t At, TLeadBytePredicate IsLeadByte,
                      std::string* Piece) {
  // Each quote flips the state and is dropped, so `ab"c d"e` reads as the one piece `abc de`.
  bool Quoted = false;
  while (At < Line.size()) {
    const unsigned char Byte = static_cast<unsigned char>(Line[At]);
    if (Byte == '"') {
      Quoted = !Quoted;
      ++At;
      continue;
    }
    if (!Quoted && Byte <= 32)
      break;
    // A double-byte character moves as one; a lead byte at the very end stands alone.
    const std::size_t Width = (IsLeadByte(Byte) && At + 1 < Line.size()) ? 2 : 1;
    // A null Piece lets GetParamFromCommandLine step over the pieces before Index without building
    // them.
    if (Piece != nullptr)
      Piece->append(Line.substr(At, Width));
    At += Width;
  }
  return At;
}

} // namespace

std::string GetParamFromCommandLine(std::string_view CommandLine, int Index,
                                    TLeadBytePredicate IsLeadByte) {
  const std::string_view Line = UpToFirstZero(CommandLine);
  if (Index < 0)
    return {};
  std::size_t At = 0;
  // Each turn lands on the next piece. If the line runs out first, there are fewer pieces than
  // Index+1 and the result is empty.
  for (int Piece = 0;; ++Piece) {
    At = SkipToPiece(Line, At);
    if (At >= Line.size())
      return {};
    if (Piece == Index) {
      std::string Result;
      ReadPiece(Line, At, IsLeadByte, &Result);
      return Result;
    }
    At = ReadPiece(Line, At, IsLeadByte, nullptr);
  }
}

std::vector<TSplitArgument> SplitRuntimeCommandLine(std::string_view CommandLine) {
  const std::string_view Line = UpToFirstZero(CommandLine);
  const auto IsBlank = [](char Character) { return Character == ' ' || Character == '\t'; };
  std::size_t At = 0;
  // The program's name has no escapes.
  if (!Line.empty() && Line[0] == '"') {
    const std::size_t Close = Line.find('"', 1);
    At = Close == std::string_view::npos ? Line.size() : Close + 1;
  }
  while (At < Line.size() && !IsBlank(Line[At]))
    ++At;

  std::vector<TSplitArgument> Arguments;
  for (;;) {
    while (At < Line.size() && IsBlank(Line[At]))
      ++At;
    if (At >= Line.size())
      return Arguments;
    TSplitArgument Argument;
    bool Quoted = false;
    while (At < Line.size() && (Quoted || !IsBlank(Line[At]))) {
      const char Character = Line[At];
      // Worked runs: `\\\"` (three backslashes and a quote) gives one backslash and a literal
      // quote. `\\"` gives one backslash, and its quote then groups. `a\\b` keeps both
      // backslashes.
      if (Character == '\\') {
        std::size_t End = At;
        while (End < Line.size() && Line[End] == '\\')
          ++End;
        const std::size_t Run = End - At;
        const bool BeforeQuote = End < Line.size() && Line[End] == '"';
        Argument.Text.append(BeforeQuote ? Run / 2 : Run, '\\');
        At += Run;
        if (BeforeQuote && Run % 2 == 1) {
          Argument.Text += '"';
          ++At;
        }
        continue;
      }
      if (Character == '"') {
        // Inside quotes, "" yields a quote and stays quoted. Outside them, the two quotes flip the
        // state twice and add nothing.
        if (Quoted && At + 1 < Line.size() && Line[At + 1] == '"') {
          Argument.Text += '"';
          At += 2;
          continue;
        }
        Quoted = !Quoted;
        ++At;
        continue;
      }
      // A quoted `"*.txt"` is no pattern; only bare wildcards mark one.
      if (!Quoted && (Character == '*' || Character == '?'))
        Argument.Pattern = true;
      Argument.Text += Character;
      ++At;
    }
    // A lone `""` still yields an argument with empty text, since the loop was entered at its
    // first quote.
    Arguments.push_back(std::move(Argument));
  }
}

namespace {

TProgramArguments ProgramArguments;

} // namespace

void SetProgramArguments(int ArgCount, char** Args) noexcept {
  ProgramArguments = {ArgCount, Args};
}

std::string ParamStr(int Index) {
  return OsParamStr(Index, ProgramArguments);
}

bool ParamIsExact(int Index) {
  return OsParamIsExact(Index, ProgramArguments);
}

} // namespace md5b64
