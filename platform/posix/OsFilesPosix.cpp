// SPDX-License-Identifier: MIT
// Reading files through the POSIX descriptors.
#include "platform/internal/OsFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace md5b64 {

// POSIX reads and writes bytes as they are, so there is no text mode to switch off.
void OsUseBinaryStdio() noexcept {}

bool OsHoldStdio() noexcept {
  bool StdInClosed = false;
  for (int Descriptor = 0; Descriptor <= 2; ++Descriptor) {
    // F_GETFD fails with EBADF only for a closed descriptor; an open one, or any other failure, is
    // left alone.
    if (::fcntl(Descriptor, F_GETFD) != -1 || errno != EBADF)
      continue;
    if (Descriptor == 0)
      StdInClosed = true;
    // Open the wrong way round, so that reading standard input or writing the others
    // fails as it would have. The lowest free descriptor is the one wanted.
    const int Held = ::open("/dev/null", (Descriptor == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    // open takes the lowest free number, so with descriptor 1 closed and 0 and 2 open it returns
    // 1; any other number is closed again rather than kept.
    if (Held >= 0 && Held != Descriptor)
      ::close(Held);
  }
  return StdInClosed;
}

int OsOpenInputFile(const std::string& Name, TOsInputFile& File) noexcept {
  int Descriptor;
  do {
    // O_CLOEXEC keeps the descriptor out of programs started by exec; an open cut short by a
    // signal is retried.
    Descriptor = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (Descriptor < 0 && errno == EINTR);
  if (Descriptor < 0)
    return errno;
  File = TOsInputFile{Descriptor, true};
  return 0;
}

int OsReadInputFile(TOsInputFile& File, char* Data, std::size_t Count, std::size_t& Got) noexcept {
  for (;;) {
    const ssize_t Read = ::read(File.FDescriptor, Data, Count);
    if (Read >= 0) {
      Got = static_cast<std::size_t>(Read);
      return 0;
    }
    if (errno != EINTR)
      return errno;
  }
}

int OsReadInputFileAt(TOsInputFile& File, std::uint64_t Offset, char* Data, std::size_t Count,
                      std::size_t& Got) noexcept {
  // pread takes an off_t, so an offset past its range cannot be passed and is reported as
  // EOVERFLOW.
  if (Offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
    return EOVERFLOW;
  for (;;) {
    const ssize_t Read = ::pread(File.FDescriptor, Data, Count, static_cast<off_t>(Offset));
    if (Read >= 0) {
      Got = static_cast<std::size_t>(Read);
      return 0;
    }
    if (errno != EINTR)
      return errno;
  }
}

int OsInputFileSize(const TOsInputFile& File, bool& Regular, std::uint64_t& Size) noexcept {
  struct stat Info {};
  if (::fstat(File.FDescriptor, &Info) != 0)
    return errno;
  Regular = S_ISREG(Info.st_mode);
  // A pipe or terminal's st_size says nothing about its data, so only a regular file gets a size.
  Size = Regular && Info.st_size > 0 ? static_cast<std::uint64_t>(Info.st_size) : 0;
  return 0;
}

int OsRewindInputFile(TOsInputFile& File) noexcept {
  // lseek returns the new position, which must be 0.
  return ::lseek(File.FDescriptor, 0, SEEK_SET) == 0 ? 0 : errno;
}

void OsCloseInputFile(TOsInputFile& File) noexcept {
  if (File.FOwned && File.FDescriptor >= 0)
    ::close(File.FDescriptor);
  // Resetting to descriptor -1 and not owned makes a second close do nothing.
  File = {};
}

std::size_t OsOpenFileLimit() noexcept {
  rlimit Limit{};
  // A failing call, no limit, or a limit beyond size_t all read as the largest count.
  if (::getrlimit(RLIMIT_NOFILE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY ||
      Limit.rlim_cur > std::numeric_limits<std::size_t>::max())
    return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(Limit.rlim_cur);
}

} // namespace md5b64

namespace md5b64 {

std::string OsOutputErrorText(int Error) {
  return OsErrorText(Error);
}

int OsWriteStdText(TOsStdStream Stream, const char* Data, std::size_t Count) noexcept {
  return OsWriteStd(Stream, Data, Count);
}

} // namespace md5b64
