// SPDX-License-Identifier: MIT
// DigestSource: one read loop for streams and files.
#include "coders/DigestSource.h"

#include <cerrno>
#include <fstream>
#include <istream>
#include <memory>
#include <system_error>

namespace md5b64::internal {

namespace {

constexpr std::size_t PieceSize = 64 * 1024;

// Reads until the end; returns false when the stream failed other than by ending.
bool ReadAll(std::istream& Stream, const std::function<void(std::span<const std::uint8_t>)>& Take) {
  const auto Buffer = std::make_unique<char[]>(PieceSize);
  while (Stream) {
    Stream.read(Buffer.get(), static_cast<std::streamsize>(PieceSize));
    const auto Got = static_cast<std::size_t>(Stream.gcount());
    if (Got != 0)
      Take(std::span(reinterpret_cast<const std::uint8_t*>(Buffer.get()), Got));
  }
  return !Stream.bad();
}

[[noreturn]] void RaiseFileError(const char* What, const std::filesystem::path& Path, int Error) {
  // The file stream sets no error of its own; the system's from the failed call is the one
  // that tells why.
  throw std::filesystem::filesystem_error(
      What, Path, std::error_code(Error != 0 ? Error : EIO, std::generic_category()));
}

} // namespace

void ReadStreamPieces(std::istream& Stream,
                      const std::function<void(std::span<const std::uint8_t>)>& Take) {
  if (!ReadAll(Stream, Take))
    throw std::ios_base::failure("The stream could not be read to its end.");
}

void ReadFilePieces(const std::filesystem::path& Path,
                    const std::function<void(std::span<const std::uint8_t>)>& Take) {
  std::error_code Status;
  if (std::filesystem::is_directory(Path, Status))
    RaiseFileError("Cannot read the file", Path, EISDIR);
  errno = 0;
  std::ifstream File(Path, std::ios::binary);
  if (!File)
    RaiseFileError("Cannot open the file", Path, errno);
  errno = 0;
  if (!ReadAll(File, Take))
    RaiseFileError("Cannot read the file", Path, errno);
}

} // namespace md5b64::internal
