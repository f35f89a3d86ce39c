// SPDX-License-Identifier: MIT
// The 128-bit CRC kernel: PCLMULQDQ folding. Built with -mpclmul -msse4.1 and called only
// where the processor has both.
#include "coders/internal/CrcFoldX86.h"

namespace md5b64::internal {

std::uint64_t CrcPclmul(const TCrcModel& Model, std::uint64_t Register, const std::uint8_t* Data,
                        std::size_t Size) noexcept {
  return Fold128Crc(Model, Register, Data, Size);
}

} // namespace md5b64::internal
