// SPDX-License-Identifier: MIT
// What the console channels need of the operating system; one implementation per OS.
#ifndef MD5B64_PLATFORM_INTERNAL_OSCONSOLE_H
#define MD5B64_PLATFORM_INTERNAL_OSCONSOLE_H

#include "md5b64/Export.h"

#include <cstddef>

namespace md5b64 {

/// Error number of an output channel that could not be opened: no valid standard output,
/// or one whose type cannot be told.
inline constexpr int ErrorFileNotOpenForOutput = 105;

/// Checks the standard output handle. Returns 0 and tells whether it is a character device
/// (a console), or returns ErrorFileNotOpenForOutput.
MD5B64_API int OsOpenStdOut(bool& IsCharDevice) noexcept;
/// What standard output is: whether it is a character device (a console), and the largest
/// write that reaches it in one piece however many processes write to it at once (0: any
/// write). Returns 0, or the system's error number when it cannot be told (a closed
/// descriptor among them).
MD5B64_API int OsStdOutKind(bool& IsCharDevice, std::size_t& WholeWrite) noexcept;
enum class TOsStdStream { Output, Error };
/// Writes all Count bytes to Stream. Returns 0 or the system's error number.
MD5B64_API int OsWriteStd(TOsStdStream Stream, const char* Data, std::size_t Count) noexcept;
inline int OsWriteStdOut(const char* Data, std::size_t Count) noexcept {
  return OsWriteStd(TOsStdStream::Output, Data, Count);
}
inline int OsWriteStdErr(const char* Data, std::size_t Count) noexcept {
  return OsWriteStd(TOsStdStream::Error, Data, Count);
}
/// Closes the standard output handle. Returns 0, also when no handle was open, or the
/// error number the system reports at the close.
MD5B64_API int OsCloseStdOut() noexcept;

} // namespace md5b64

#endif
