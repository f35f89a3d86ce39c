// SPDX-License-Identifier: MIT
// Sha: SHA-1 and SHA-256 (FIPS 180-4) of bytes in one call, and in pieces through small
// copyable objects, in the same forms as the MD digests of Digest.h.
#ifndef MD5B64_CODERS_SHA_H
#define MD5B64_CODERS_SHA_H

#include "md5b64/Export.h"

#include "coders/ByteInput.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace md5b64 {

/// The 20 bytes of a SHA-1 digest and the 32 of a SHA-256 one, in the order FIPS 180-4
/// prints them (each word most significant byte first).
using TSha1Bytes = std::array<std::uint8_t, 20>;
using TSha256Bytes = std::array<std::uint8_t, 32>;

/// The digest of Data in one call; as MD5Of, they allocate nothing and keep no shared state
/// but the kernel path chosen once.
MD5B64_API TSha1Bytes SHA1Of(std::string_view Data) noexcept;
MD5B64_API TSha1Bytes SHA1Of(std::span<const std::uint8_t> Data) noexcept;
MD5B64_API TSha256Bytes SHA256Of(std::string_view Data) noexcept;
MD5B64_API TSha256Bytes SHA256Of(std::span<const std::uint8_t> Data) noexcept;
/// Any other contiguous bytes (ByteInput.h).
template <TByteInput T> TSha1Bytes SHA1Of(const T& Data) noexcept {
  return SHA1Of(AsBytes(Data));
}
template <TByteInput T> TSha256Bytes SHA256Of(const T& Data) noexcept {
  return SHA256Of(AsBytes(Data));
}

namespace internal {

enum class TShaAlgorithm { SHA1, SHA256 };

/// What SHA-1 (5 words) and SHA-256 (8 words) keep between pieces: the chaining state, the
/// bytes of the block not yet full, and the count of bytes fed (the block fill is that count
/// modulo 64).
template <std::size_t Words> struct TShaDigestState {
  std::array<std::uint32_t, Words> Chain{};
  std::array<std::uint8_t, 64> Block{};
  std::uint64_t Length = 0;
};

} // namespace internal

/// SHA-1 or SHA-256 of data that arrives in pieces: TSHA1Digest and TSHA256Digest below. A
/// plain value, copyable, no allocation; one object is used by one thread at a time.
template <internal::TShaAlgorithm Algorithm> class MD5B64_API TShaDigest {
public:
  using TBytes =
      std::conditional_t<Algorithm == internal::TShaAlgorithm::SHA1, TSha1Bytes, TSha256Bytes>;

  TShaDigest() noexcept { Reset(); }
  void Update(std::string_view Data) noexcept;
  void Update(std::span<const std::uint8_t> Data) noexcept;
  template <TByteInput T> void Update(const T& Data) noexcept { Update(AsBytes(Data)); }
  /// The digest of everything fed since construction or the last Reset. The object is not
  /// changed: more pieces may follow, and a later Finish covers them too.
  TBytes Finish() const noexcept;
  /// Starts a new message.
  void Reset() noexcept;
  /// Bytes fed since construction or the last Reset.
  std::uint64_t Length() const noexcept { return FState.Length; }

private:
  internal::TShaDigestState<Algorithm == internal::TShaAlgorithm::SHA1 ? 5 : 8> FState;
};

// Both are built once, in the library.
extern template class TShaDigest<internal::TShaAlgorithm::SHA1>;
extern template class TShaDigest<internal::TShaAlgorithm::SHA256>;

/// SHA-1 in pieces.
using TSHA1Digest = TShaDigest<internal::TShaAlgorithm::SHA1>;
/// SHA-256 in pieces.
using TSHA256Digest = TShaDigest<internal::TShaAlgorithm::SHA256>;

} // namespace md5b64

#endif
