// SPDX-License-Identifier: MIT
#include "md5b64sum/CrcPieces.h"

#include "coders/Crc.h"

#include <array>

namespace md5b64 {

bool IsCrc(TSumAlgorithm Algorithm) noexcept {
  return Algorithm == TSumAlgorithm::CRC32 || Algorithm == TSumAlgorithm::CRC32C ||
         Algorithm == TSumAlgorithm::CRC64NVME;
}

// Any algorithm other than CRC32 and CRC32C takes the CRC-64/NVME branch, so callers must check
// IsCrc first; a non-CRC would silently get a CRC64NVME value.
std::uint64_t CrcOf(TSumAlgorithm Algorithm, std::span<const std::uint8_t> Bytes) noexcept {
  switch (Algorithm) {
  case TSumAlgorithm::CRC32:
    return CRC32Of(Bytes);
  case TSumAlgorithm::CRC32C:
    return CRC32COf(Bytes);
  default:
    return CRC64NVMEOf(Bytes);
  }
}

// The 32-bit CRCs keep only their low 32 bits, so values from CrcOf for the same algorithm pass
// through unchanged. LengthB is the byte count of the second piece, not of the whole.
std::uint64_t CrcCombine(TSumAlgorithm Algorithm, std::uint64_t CrcA, std::uint64_t CrcB,
                         std::uint64_t LengthB) noexcept {
  switch (Algorithm) {
  case TSumAlgorithm::CRC32:
    return CRC32Combine(static_cast<std::uint32_t>(CrcA), static_cast<std::uint32_t>(CrcB),
                        LengthB);
  case TSumAlgorithm::CRC32C:
    return CRC32CCombine(static_cast<std::uint32_t>(CrcA), static_cast<std::uint32_t>(CrcB),
                         LengthB);
  default:
    return CRC64NVMECombine(CrcA, CrcB, LengthB);
  }
}

// The most significant byte comes first. With Size 4 and Crc 0x0A0B0C0D, Index 0 shifts by 24 and
// gives 0A, then 0B, 0C and 0D. The array of 8 holds every byte a 64-bit Crc has, and only the
// first Size bytes are copied out.
TSumBytes CrcBytes(TSumAlgorithm Algorithm, std::uint64_t Crc) noexcept {
  const std::size_t Size = AlgorithmDigestSize(Algorithm);
  std::array<std::uint8_t, 8> Bytes{};
  for (std::size_t Index = 0; Index < Size; ++Index)
    Bytes[Index] = static_cast<std::uint8_t>(Crc >> (8 * (Size - 1 - Index)));
  return TSumBytes(std::span<const std::uint8_t>(Bytes.data(), Size));
}

} // namespace md5b64
