// SPDX-License-Identifier: MIT
#include "md5b64sum/Output.h"

#include "platform/internal/OsConsole.h"

#include <array>
#include <cerrno>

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

void TSumOutput::Flush() noexcept {
  if (FComplete != 0)
    WriteOut(FComplete);
}

void TSumOutput::WriteOut(std::size_t Count) noexcept {
  if (FError == 0)
    FError = FKindError != 0 ? FKindError : OsWriteStdOut(FBuffer.data(), Count);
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

void ReportError(std::string_view Message) noexcept {
  if (Current != nullptr)
    Current->Flush();
  constexpr std::string_view Prefix = "md5b64sum: ";
  // One write where it fits, so that the message is not split among other processes'.
  std::array<char, 1024> Line;
  if (Prefix.size() + Message.size() < Line.size()) {
    Prefix.copy(Line.data(), Prefix.size());
    Message.copy(Line.data() + Prefix.size(), Message.size());
    Line[Prefix.size() + Message.size()] = '\n';
    static_cast<void>(OsWriteStdErr(Line.data(), Prefix.size() + Message.size() + 1));
    return;
  }
  // Nothing is left to tell a failure of standard error to.
  static_cast<void>(OsWriteStdErr(Prefix.data(), Prefix.size()));
  static_cast<void>(OsWriteStdErr(Message.data(), Message.size()));
  static_cast<void>(OsWriteStdErr("\n", 1));
}

} // namespace md5b64
