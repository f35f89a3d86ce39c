// SPDX-License-Identifier: MIT
// Crc: CRC-32, CRC-32C and CRC-64/NVME of bytes in one call and in pieces, and the CRC of two
// adjacent pieces from theirs. Object stores report these as the Base64 of the CRC's
// big-endian bytes, which Finish gives.
#ifndef MD5B64_CODERS_CRC_H
#define MD5B64_CODERS_CRC_H

#include "md5b64/Export.h"

#include "coders/ByteInput.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace md5b64 {

/// The CRC of Data in one call: CRC-32 (ISO-HDLC, as zlib and gzip), CRC-32C (Castagnoli, as
/// iSCSI) and CRC-64/NVME. Like the digests of Digest.h they need no start-up, allocate
/// nothing and may run on any number of threads at once.
MD5B64_API std::uint32_t CRC32Of(std::string_view Data) noexcept;
MD5B64_API std::uint32_t CRC32Of(std::span<const std::uint8_t> Data) noexcept;
MD5B64_API std::uint32_t CRC32COf(std::string_view Data) noexcept;
MD5B64_API std::uint32_t CRC32COf(std::span<const std::uint8_t> Data) noexcept;
MD5B64_API std::uint64_t CRC64NVMEOf(std::string_view Data) noexcept;
MD5B64_API std::uint64_t CRC64NVMEOf(std::span<const std::uint8_t> Data) noexcept;
/// Any other contiguous bytes (ByteInput.h).
template <TByteInput T> std::uint32_t CRC32Of(const T& Data) noexcept {
  return CRC32Of(AsBytes(Data));
}
template <TByteInput T> std::uint32_t CRC32COf(const T& Data) noexcept {
  return CRC32COf(AsBytes(Data));
}
template <TByteInput T> std::uint64_t CRC64NVMEOf(const T& Data) noexcept {
  return CRC64NVMEOf(AsBytes(Data));
}

/// The CRC of A followed by B, from the CRC of A, the CRC of B and the length of B, in
/// O(log LengthB) steps: pieces digested apart (on several threads, or as the parts of an
/// upload) give the CRC of the whole.
MD5B64_API std::uint32_t CRC32Combine(std::uint32_t CrcA, std::uint32_t CrcB,
                                      std::uint64_t LengthB) noexcept;
MD5B64_API std::uint32_t CRC32CCombine(std::uint32_t CrcA, std::uint32_t CrcB,
                                       std::uint64_t LengthB) noexcept;
MD5B64_API std::uint64_t CRC64NVMECombine(std::uint64_t CrcA, std::uint64_t CrcB,
                                          std::uint64_t LengthB) noexcept;

namespace internal {
enum class TCrcAlgorithm { CRC32, CRC32C, CRC64NVME };
} // namespace internal

/// A CRC of data that arrives in pieces: TCRC32Digest, TCRC32CDigest and TCRC64NVMEDigest
/// below. A plain copyable value; one object must not be used from two threads at once.
template <internal::TCrcAlgorithm Algorithm, class TValue> class MD5B64_API TCrcDigest {
public:
  /// The CRC's bytes, most significant first.
  using TBytes = std::array<std::uint8_t, sizeof(TValue)>;

  void Update(std::string_view Data) noexcept;
  void Update(std::span<const std::uint8_t> Data) noexcept;
  template <TByteInput T> void Update(const T& Data) noexcept { Update(AsBytes(Data)); }
  /// The CRC of everything fed since construction or the last Reset, as an integer.
  TValue Value() const noexcept { return FValue; }
  /// The same as big-endian bytes. The object is not changed: more pieces may follow.
  TBytes Finish() const noexcept {
    TBytes Bytes{};
    for (std::size_t I = 0; I < Bytes.size(); ++I)
      Bytes[I] = static_cast<std::uint8_t>(FValue >> (8 * (Bytes.size() - 1 - I)));
    return Bytes;
  }
  /// Starts a new message.
  void Reset() noexcept {
    FValue = 0;
    FLength = 0;
  }
  /// Bytes fed since construction or the last Reset.
  std::uint64_t Length() const noexcept { return FLength; }

private:
  TValue FValue = 0; // the CRC of nothing is 0
  std::uint64_t FLength = 0;
};

// Each is built once, in the library.
extern template class TCrcDigest<internal::TCrcAlgorithm::CRC32, std::uint32_t>;
extern template class TCrcDigest<internal::TCrcAlgorithm::CRC32C, std::uint32_t>;
extern template class TCrcDigest<internal::TCrcAlgorithm::CRC64NVME, std::uint64_t>;

/// CRC-32: reflected 0x04C11DB7, init and final xor all ones.
using TCRC32Digest = TCrcDigest<internal::TCrcAlgorithm::CRC32, std::uint32_t>;
/// CRC-32C: reflected 0x1EDC6F41, init and final xor all ones.
using TCRC32CDigest = TCrcDigest<internal::TCrcAlgorithm::CRC32C, std::uint32_t>;
/// CRC-64/NVME: reflected 0xAD93D23594C93659, init and final xor all ones.
using TCRC64NVMEDigest = TCrcDigest<internal::TCrcAlgorithm::CRC64NVME, std::uint64_t>;

} // namespace md5b64

#endif
