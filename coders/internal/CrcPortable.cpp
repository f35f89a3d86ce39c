// SPDX-License-Identifier: MIT
// The plain CRC kernel: slicing-by-8, one table look-up per byte with eight independent ones
// a step.
#include "coders/internal/CrcKernels.h"

#include <bit>
#include <cstring>

namespace md5b64::internal {

std::uint64_t CrcPortable(const TCrcModel& Model, std::uint64_t Register, const std::uint8_t* Data,
                          std::size_t Size) noexcept {
  const auto& Table = Model.Table;
  for (; Size >= 8; Data += 8, Size -= 8) {
    std::uint64_t Word;
    std::memcpy(&Word, Data, sizeof Word);
    if constexpr (std::endian::native == std::endian::big) {
      std::uint64_t Little = 0;
      for (int I = 0; I < 8; ++I)
        Little |= std::uint64_t{Data[I]} << (8 * I);
      Word = Little;
    }
    // The first byte has seven more after it in this step.
    const std::uint64_t X = Register ^ Word;
    Register = Table[7][X & 0xFFU] ^ Table[6][(X >> 8) & 0xFFU] ^ Table[5][(X >> 16) & 0xFFU] ^
               Table[4][(X >> 24) & 0xFFU] ^ Table[3][(X >> 32) & 0xFFU] ^
               Table[2][(X >> 40) & 0xFFU] ^ Table[1][(X >> 48) & 0xFFU] ^ Table[0][X >> 56];
  }
  for (; Size != 0; ++Data, --Size)
    Register = (Register >> 8) ^ Table[0][(Register ^ *Data) & 0xFFU];
  return Register;
}

} // namespace md5b64::internal
