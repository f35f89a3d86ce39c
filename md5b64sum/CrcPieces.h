// SPDX-License-Identifier: MIT
// The CRCs as numbers, so that the CRCs of pieces read apart combine into the CRC of the
// whole: of a file read on several threads, or of the parts of an upload made of blocks.
#ifndef MD5B64_MD5B64SUM_CRCPIECES_H
#define MD5B64_MD5B64SUM_CRCPIECES_H

#include "md5b64sum/Algorithms.h"
#include "md5b64sum/DigestText.h"

#include <cstdint>
#include <span>

namespace md5b64 {

/// Whether Algorithm is a CRC (CRC32, CRC32C, CRC64NVME): the others here hold for these only.
bool IsCrc(TSumAlgorithm Algorithm) noexcept;

/// The CRC of Bytes.
std::uint64_t CrcOf(TSumAlgorithm Algorithm, std::span<const std::uint8_t> Bytes) noexcept;

/// The CRC of A followed by B, from theirs and the length of B.
std::uint64_t CrcCombine(TSumAlgorithm Algorithm, std::uint64_t CrcA, std::uint64_t CrcB,
                         std::uint64_t LengthB) noexcept;

/// The CRC as the store writes it: its big-endian bytes.
TSumBytes CrcBytes(TSumAlgorithm Algorithm, std::uint64_t Crc) noexcept;

} // namespace md5b64

#endif
