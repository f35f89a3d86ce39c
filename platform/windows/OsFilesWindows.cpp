// SPDX-License-Identifier: MIT
// Reading files through the C runtime's descriptors in binary mode. Names are UTF-8 inside
// and opened through the wide calls, so that any name Windows allows can be read.
#include "platform/internal/OsFiles.h"
#include "platform/internal/OsWide.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <new>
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

namespace {

// Name as the wide calls take it: a path of MAX_PATH characters or more gets the "\\?\"
// prefix after it is made whole, which lifts the limit where no manifest does.
std::wstring WidePath(const std::string& Name) {
  std::wstring Path = OsWideFromUtf8(Name);
  if (Path.size() < MAX_PATH - 12 || Path.starts_with(L"\\\\?\\"))
    return Path;
  const DWORD Size = GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
  if (Size == 0)
    return Path;
  std::wstring Full(Size, L'\0');
  const DWORD Length = GetFullPathNameW(Path.c_str(), Size, Full.data(), nullptr);
  if (Length == 0 || Length >= Size)
    return Path;
  Full.resize(Length);
  if (Full.starts_with(L"\\\\"))
    return L"\\\\?\\UNC\\" + Full.substr(2);
  return L"\\\\?\\" + Full;
}

} // namespace

int OsOpenInputFile(const std::string& Name, TOsInputFile& File) noexcept {
  try {
    // No file or folder can have '*' or '?' in its name: a pattern that matched nothing is
    // a missing file, as it is to a shell that left it as it was.
    const bool Prefixed = Name.starts_with("\\\\?\\") || Name.starts_with("//?/");
    if (Name.find_first_of("*?", Prefixed ? 4 : 0) != std::string::npos)
      return ENOENT;
    const std::wstring Path = WidePath(Name);
    // Windows refuses to open a directory with "Permission denied"; the name is looked at
    // first so that the reason reads as it does elsewhere.
    const DWORD Attributes = GetFileAttributesW(Path.c_str());
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return EISDIR;
    const int Descriptor = _wopen(Path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (Descriptor < 0)
      return errno;
    File = TOsInputFile{Descriptor, true};
    return 0;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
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

std::string OsOutputErrorText(int Error) {
  wchar_t* Text = nullptr;
  const DWORD Length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(Error), 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
  std::wstring Message(Text != nullptr ? Text : L"", Length);
  LocalFree(Text);
  // The table's texts end in a full stop and CR LF; a message goes on after them.
  while (!Message.empty() && (Message.back() == L'\n' || Message.back() == L'\r' ||
                              Message.back() == L' ' || Message.back() == L'.'))
    Message.pop_back();
  if (Message.empty())
    return "Windows error " + std::to_string(Error);
  return OsUtf8FromWide(Message);
}

int OsWriteStdText(TOsStdStream Stream, const char* Data, std::size_t Count) noexcept {
  // A console shows characters in its own code page: UTF-8 bytes would show as other
  // characters there, so the text goes as UTF-16.
  const HANDLE Handle =
      GetStdHandle(Stream == TOsStdStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD Mode = 0;
  if (Count == 0 || Handle == nullptr || Handle == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(Handle, &Mode))
    return OsWriteStd(Stream, Data, Count);
  try {
    const std::wstring Text = OsWideFromUtf8(std::string_view(Data, Count));
    std::size_t At = 0;
    while (At < Text.size()) {
      const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Text.size() - At, 16384));
      DWORD Written = 0;
      if (!WriteConsoleW(Handle, Text.data() + At, Chunk, &Written, nullptr) || Written == 0) {
        const DWORD Error = GetLastError();
        return Error != ERROR_SUCCESS ? static_cast<int>(Error) : ERROR_WRITE_FAULT;
      }
      At += Written;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return OsWriteStd(Stream, Data, Count);
  }
}

} // namespace md5b64
