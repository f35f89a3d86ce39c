// SPDX-License-Identifier: MIT
// DigestSource: the digest of a file or of a std::istream, read in pieces of a fixed size so
// that any length takes the same memory. Works with every digest object that has
// Update(std::span<const std::uint8_t>): TMD5Digest, TMD4Digest, TMD2Digest and
// TDigestFunction.
#ifndef MD5B64_CODERS_DIGESTSOURCE_H
#define MD5B64_CODERS_DIGESTSOURCE_H

#include "md5b64/Export.h"

#include "coders/Digest.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>

namespace md5b64 {

namespace internal {

/// Hands every byte Stream gives, up to its end, to Take, in pieces of at most 64 KiB.
/// Raises std::ios_base::failure when the stream fails other than by reaching its end.
MD5B64_API void ReadStreamPieces(std::istream& Stream,
                                 const std::function<void(std::span<const std::uint8_t>)>& Take);
/// The same for the file at Path. Raises std::filesystem::filesystem_error, with the path
/// and the system's message, when it cannot be opened or read (a directory among them).
MD5B64_API void ReadFilePieces(const std::filesystem::path& Path,
                               const std::function<void(std::span<const std::uint8_t>)>& Take);

} // namespace internal

/// Feeds Digest every byte left in Stream; returns Digest.
template <class TDigest> TDigest& UpdateFromStream(TDigest& Digest, std::istream& Stream) {
  internal::ReadStreamPieces(
      Stream, [&Digest](std::span<const std::uint8_t> Piece) { Digest.Update(Piece); });
  return Digest;
}

/// Feeds Digest the bytes of the file at Path; returns Digest.
template <class TDigest>
TDigest& UpdateFromFile(TDigest& Digest, const std::filesystem::path& Path) {
  internal::ReadFilePieces(
      Path, [&Digest](std::span<const std::uint8_t> Piece) { Digest.Update(Piece); });
  return Digest;
}

/// The digest of the file at Path, or of what is left in Stream, by a digest object of
/// type TDigest, as its Finish gives it (the 16 bytes of an MD digest, and so on).
template <class TDigest> auto DigestOfFile(const std::filesystem::path& Path) {
  TDigest Digest;
  return UpdateFromFile(Digest, Path).Finish();
}
template <class TDigest> auto DigestOfStream(std::istream& Stream) {
  TDigest Digest;
  return UpdateFromStream(Digest, Stream).Finish();
}

inline TDigestBytes MD5OfFile(const std::filesystem::path& Path) {
  return DigestOfFile<TMD5Digest>(Path);
}
inline TDigestBytes MD5OfStream(std::istream& Stream) {
  return DigestOfStream<TMD5Digest>(Stream);
}
inline TDigestBytes MD4OfFile(const std::filesystem::path& Path) {
  return DigestOfFile<TMD4Digest>(Path);
}
inline TDigestBytes MD4OfStream(std::istream& Stream) {
  return DigestOfStream<TMD4Digest>(Stream);
}
inline TDigestBytes MD2OfFile(const std::filesystem::path& Path) {
  return DigestOfFile<TMD2Digest>(Path);
}
inline TDigestBytes MD2OfStream(std::istream& Stream) {
  return DigestOfStream<TMD2Digest>(Stream);
}

} // namespace md5b64

#endif
