// SPDX-License-Identifier: MIT
// md5b64sum's standard output, buffered and checked, and its messages on standard error.
#ifndef MD5B64_MD5B64SUM_OUTPUT_H
#define MD5B64_MD5B64SUM_OUTPUT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace md5b64 {

/// Standard output through a buffer that is written by whole lines: no write ends inside a
/// line, so that processes writing to one pipe or file never mix their lines. On a terminal
/// every line goes out as soon as it ends. The first failing write is kept and ends all
/// output; Close reports it. One exists at a time: ReportError writes out the lines it
/// holds first, so that a log of both outputs keeps their order.
class TSumOutput {
public:
  TSumOutput();
  ~TSumOutput();
  TSumOutput(const TSumOutput&) = delete;
  TSumOutput& operator=(const TSumOutput&) = delete;

  void Write(std::string_view Text);
  /// Ends a line: writes Delimiter, and flushes on a terminal.
  void EndLine(char Delimiter);
  /// Writes Line and Delimiter as one line, as Write and EndLine would; a line longer than
  /// the buffer goes out from where it is, not copied into the buffer.
  void WriteLine(std::string Line, char Delimiter);
  /// Writes the complete lines held.
  void Flush() noexcept;
  /// Writes the complete lines held (a line left unfinished is dropped) and closes standard
  /// output. Returns the error number of the first failed write or of the close, or 0. A
  /// standard output that was never open is no error while nothing is written to it.
  int Close() noexcept;

private:
  void WriteOut(std::size_t Count) noexcept;

  std::string FBuffer;
  std::size_t FComplete = 0; // the bytes of FBuffer up to the end of its last line
  std::size_t FCapacity;     // more than this goes out first, but a longer line whole
  bool FLineBuffered = false;
  int FError = 0;
  int FKindError = 0; // standard output could not be told: its error fails the first write
};

/// Writes "md5b64sum: ", Message and a line feed to standard error, after the complete
/// lines standard output holds. Needs no memory of its own.
void ReportError(std::string_view Message) noexcept;
/// Writes "md5b64sum: Subject: Text" as ReportError does, without joining the parts first:
/// the subject may be a very long name.
void ReportError(std::string_view Subject, std::string_view Text) noexcept;

} // namespace md5b64

#endif
