// SPDX-License-Identifier: MIT
// Reading files through the C runtime's descriptors in binary mode. Names are the bytes of
// the command line in the ANSI code page, as the runtime's narrow functions take them.
#include "platform/internal/OsFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace md5b64 {

void OsUseBinaryStdio() noexcept {
  // Text mode would turn CR LF into LF on input and stop at a Ctrl-Z byte.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
}

bool OsHoldStdio() noexcept {
  // The C runtime keeps descriptors 0 to 2 for the standard handles even when a handle is
  // missing, so no file opened later takes their place.
  return false;
}

int OsOpenInputFile(const std::string& Name, TOsInputFile& File) noexcept {
  // Windows refuses to open a directory with "Permission denied"; the name is looked at
  // first so that the reason reads as it does elsewhere.
  struct _stat64 Info;
  if (_stat64(Name.c_str(), &Info) == 0 && (Info.st_mode & _S_IFDIR) != 0)
    return EISDIR;
  const int Descriptor = _open(Name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (Descriptor < 0)
    return errno;
  File = TOsInputFile{Descriptor, true};
  return 0;
}

int OsReadInputFile(TOsInputFile& File, char* Data, std::size_t Count, std::size_t& Got) noexcept {
  // _read takes an unsigned int count.
  const unsigned Chunk = Count > 0x40000000u ? 0x40000000u : static_cast<unsigned>(Count);
  const int Read = _read(File.FDescriptor, Data, Chunk);
  if (Read < 0)
    return errno;
  Got = static_cast<std::size_t>(Read);
  return 0;
}

int OsReadInputFileAt(TOsInputFile& File, std::uint64_t Offset, char* Data, std::size_t Count,
                      std::size_t& Got) noexcept {
  if (Offset > static_cast<std::uint64_t>(INT64_MAX))
    return EOVERFLOW;
  if (_lseeki64(File.FDescriptor, static_cast<__int64>(Offset), SEEK_SET) < 0)
    return errno;
  return OsReadInputFile(File, Data, Count, Got);
}

int OsInputFileSize(const TOsInputFile& File, bool& Regular, std::uint64_t& Size) noexcept {
  struct _stat64 Info;
  if (_fstat64(File.FDescriptor, &Info) != 0)
    return errno;
  Regular = (Info.st_mode & _S_IFREG) != 0;
  Size = Regular && Info.st_size > 0 ? static_cast<std::uint64_t>(Info.st_size) : 0;
  return 0;
}

int OsRewindInputFile(TOsInputFile& File) noexcept {
  return _lseeki64(File.FDescriptor, 0, SEEK_SET) == 0 ? 0 : errno;
}

void OsCloseInputFile(TOsInputFile& File) noexcept {
  if (File.FOwned && File.FDescriptor >= 0)
    _close(File.FDescriptor);
  File = {};
}

std::size_t OsOpenFileLimit() noexcept {
  // The C runtime's descriptors run to 2048 in msvcrt; Windows sets no limit of its own.
  return 2048;
}

} // namespace md5b64
