// SPDX-License-Identifier: MIT
// Reading named files and standard input as bytes, and the system's words for an error.
#ifndef MD5B64_PLATFORM_INTERNAL_OSFILES_H
#define MD5B64_PLATFORM_INTERNAL_OSFILES_H

#include "platform/internal/OsConsole.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace md5b64 {

/// A file open for reading. Standard input is one too, but is never closed.
struct TOsInputFile {
  int FDescriptor = -1;
  bool FOwned = false;
};

/// Puts standard input and standard output in binary mode, where the system has another.
void OsUseBinaryStdio() noexcept;
/// Called first thing: keeps descriptors 0 to 2 from being taken by a file opened later
/// when the program was started with one of them closed. Using such a descriptor still
/// fails, with "Bad file descriptor". True when standard input was closed.
bool OsHoldStdio() noexcept;
/// Opens Name (bytes as the command line gave them; UTF-8 on Windows) for reading. Returns 0
/// or the error number; a directory is refused with the number that reads "Is a directory".
int OsOpenInputFile(const std::string& Name, TOsInputFile& File) noexcept;
/// Reads up to Count bytes into Data; Got 0 at the end of the file. Returns 0 or the error
/// number.
int OsReadInputFile(TOsInputFile& File, char* Data, std::size_t Count, std::size_t& Got) noexcept;
/// Reads up to Count bytes at Offset, leaving the file's position alone where the system
/// can (Windows moves it; see OsRewindInputFile). Got 0 at or past the end. Returns 0 or the
/// error number.
int OsReadInputFileAt(TOsInputFile& File, std::uint64_t Offset, char* Data, std::size_t Count,
                      std::size_t& Got) noexcept;
/// Tells whether File is a regular file, and then its size. Returns 0 or the error number.
int OsInputFileSize(const TOsInputFile& File, bool& Regular, std::uint64_t& Size) noexcept;
/// Puts the position of a regular file back at its start. Returns 0 or the error number.
int OsRewindInputFile(TOsInputFile& File) noexcept;
/// Closes a file opened by OsOpenInputFile; standard input stays open.
void OsCloseInputFile(TOsInputFile& File) noexcept;
/// How many files the process may hold open at once, those already open included.
std::size_t OsOpenFileLimit() noexcept;

/// The system's text for an error number of the standard handles (OsWriteStd,
/// OsCloseStdOut): on Windows a Windows error number, from the system's message table.
std::string OsOutputErrorText(int Error);
/// Writes UTF-8 text to Stream: to a Windows console as characters, elsewhere as the bytes.
/// Returns 0 or the system's error number, as OsWriteStd does.
int OsWriteStdText(TOsStdStream Stream, const char* Data, std::size_t Count) noexcept;

#ifdef _WIN32
/// True where a backslash separates folders in a name (Windows), so that names are
/// written with '/' instead: a backslash in a line would have to be escaped.
inline constexpr bool OsBackslashSeparates = true;
/// True where lists written by the system's editors may open with a byte-order mark
/// (Windows: Notepad's UTF-8, PowerShell 5's UTF-16).
inline constexpr bool OsListsMayHaveByteOrderMark = true;
#else
inline constexpr bool OsBackslashSeparates = false;
inline constexpr bool OsListsMayHaveByteOrderMark = false;
#endif

// The same on every system: descriptor 0 is standard input for the POSIX calls and for the
// C runtime's alike, and both take their error texts from strerror (the errors of files
// are C runtime numbers on Windows too).

/// Standard input, already open.
inline TOsInputFile OsStdInFile() noexcept {
  return TOsInputFile{0, false};
}
/// The system's text for an error number, e.g. "No such file or directory". (glibc's text
/// for a known number is the same in every thread; an unknown one still gets a text.)
inline std::string OsErrorText(int Error) {
  return std::strerror(Error);
}

} // namespace md5b64

#endif
