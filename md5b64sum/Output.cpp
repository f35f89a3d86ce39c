// SPDX-License-Identifier: MIT
#include "md5b64sum/Output.h"

#include "platform/internal/OsConsole.h"
#include "platform/internal/OsFiles.h"

#include <array>
#include <cerrno>
#include <initializer_list>

namespace md5b64 {

namespace {

// Large enough that a long listing goes out in few writes.
constexpr std::size_t BufferSize = 64 * 1024;

// The output whose lines go out before each message; used on the main thread only.
TSumOutput* Current = nullptr;

} // namespace

TSumOutput::TSumOutput() : FCapacity(BufferSize) {
  bool IsCharDevice = false;
  std::size_t WholeWrite = 0;
  FKindError = OsStdOutKind(IsCharDevice, WholeWrite);
  FLineBuffered = IsCharDevice;
  if (WholeWrite != 0 && WholeWrite < FCapacity)
    FCapacity = WholeWrite;
  FBuffer.reserve(FCapacity);
  Current = this;
}

TSumOutput::~TSumOutput() {
  if (Current == this)
    Current = nullptr;
}

void TSumOutput::Write(std::string_view Text) {
  if (FError != 0)
    return;
  // The lines before go out first rather than with a part of this one.
  if (FBuffer.size() + Text.size() > FCapacity && FComplete != 0)
    WriteOut(FComplete);
  FBuffer += Text;
}

void TSumOutput::EndLine(char Delimiter) {
  if (FError != 0)
    return;
  Write(std::string_view(&Delimiter, 1));
  FComplete = FBuffer.size();
  if (FLineBuffered || FComplete >= FCapacity)
    WriteOut(FComplete);
}

void TSumOutput::WriteLine(std::string Line, char Delimiter) {
  if (FError != 0)
    return;
  if (FBuffer.size() != FComplete || FBuffer.size() + Line.size() + 1 <= FCapacity) {
    Write(Line);
    EndLine(Delimiter);
    return;
  }
  // Longer than the buffer: the lines before go out, then this one whole from where it is.
  Flush();
  if (FError != 0)
    return;
  Line += Delimiter;
  FError =
      FKindError != 0 ? FKindError : OsWriteStdText(TOsStdStream::Output, Line.data(), Line.size());
}

void TSumOutput::Flush() noexcept {
  if (FComplete != 0)
    WriteOut(FComplete);
}

void TSumOutput::WriteOut(std::size_t Count) noexcept {
  if (FError == 0)
    FError =
        FKindError != 0 ? FKindError : OsWriteStdText(TOsStdStream::Output, FBuffer.data(), Count);
  if (FError != 0) {
    FBuffer.clear();
    FComplete = 0;
    return;
  }
  // What is left is the start of a line: short, or the line is longer than the buffer.
  FBuffer.erase(0, Count);
  FComplete = 0;
}

int TSumOutput::Close() noexcept {
  Flush();
  // A descriptor that was never ours is left alone: a file opened since may have its number.
  if (FKindError != 0)
    return FError;
  const int CloseError = OsCloseStdOut();
  return FError != 0 ? FError : CloseError;
}

namespace {

// Writes "md5b64sum: " and the parts, then a line feed, to standard error, after the complete
// lines standard output holds.
void ReportParts(std::initializer_list<std::string_view> Parts) noexcept {
  if (Current != nullptr)
    Current->Flush();
  constexpr std::string_view Prefix = "md5b64sum: ";
  std::size_t Size = Prefix.size() + 1;
  for (const std::string_view Part : Parts)
    Size += Part.size();
  // One write where it fits, so that the message is not split among other processes'.
  std::array<char, 1024> Line;
  if (Size <= Line.size()) {
    std::size_t At = Prefix.copy(Line.data(), Prefix.size());
    for (const std::string_view Part : Parts)
      At += Part.copy(Line.data() + At, Part.size());
    Line[At] = '\n';
    static_cast<void>(OsWriteStdText(TOsStdStream::Error, Line.data(), Size));
    return;
  }
  // Nothing is left to tell a failure of standard error to.
  static_cast<void>(OsWriteStdText(TOsStdStream::Error, Prefix.data(), Prefix.size()));
  for (const std::string_view Part : Parts)
    static_cast<void>(OsWriteStdText(TOsStdStream::Error, Part.data(), Part.size()));
  static_cast<void>(OsWriteStdText(TOsStdStream::Error, "\n", 1));
}

} // namespace

void ReportError(std::string_view Message) noexcept {
  ReportParts({Message});
}

void ReportError(std::string_view Subject, std::string_view Text) noexcept {
  ReportParts({Subject, ": ", Text});
}

} // namespace md5b64
