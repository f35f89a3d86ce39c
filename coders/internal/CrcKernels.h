// SPDX-License-Identifier: MIT
// CrcKernels: the CRC kernels by path (plain slicing-by-8; carry-less multiplication folding
// in 128-bit and 512-bit vectors) and the call through the path KernelPath chose.
#ifndef MD5B64_CODERS_INTERNAL_CRCKERNELS_H
#define MD5B64_CODERS_INTERNAL_CRCKERNELS_H

#include "md5b64/Export.h"

#include "coders/internal/CrcModel.h"
#include "coders/internal/KernelPath.h"

#include <cstddef>
#include <cstdint>

namespace md5b64::internal {

// Each kernel: the register of Model after Size bytes at Data, from Register. Registers are
// raw, reflected, in the low Width bits: the CRC with its final xor undone.

/// Eight bytes a step through the model's tables: the reference the vector kernels must agree
/// with, and the path where there is none.
MD5B64_API std::uint64_t CrcPortable(const TCrcModel& Model, std::uint64_t Register,
                                     const std::uint8_t* Data, std::size_t Size) noexcept;

/// Carry-less multiplication folding, 128 bits at a time (x86 with PCLMULQDQ and SSE4.1 only).
MD5B64_API std::uint64_t CrcPclmul(const TCrcModel& Model, std::uint64_t Register,
                                   const std::uint8_t* Data, std::size_t Size) noexcept;
/// The same 512 bits at a time (x86 with AVX-512F, VL, BW and VPCLMULQDQ only).
MD5B64_API std::uint64_t CrcVpclmul(const TCrcModel& Model, std::uint64_t Register,
                                    const std::uint8_t* Data, std::size_t Size) noexcept;

using TCrcKernel = std::uint64_t(const TCrcModel&, std::uint64_t, const std::uint8_t*,
                                 std::size_t) noexcept;
/// The kernel of Path, or none where this build or processor lacks it (for tests).
MD5B64_API TCrcKernel* CrcKernel(TKernelPath Path) noexcept;

/// The CRC of Algorithm after Size more bytes at Data, given the CRC before them (0 before
/// any), through KernelPath(TKernelFamily::Crc).
MD5B64_API std::uint64_t CrcUpdate(TCrcAlgorithm Algorithm, std::uint64_t Crc,
                                   const std::uint8_t* Data, std::size_t Size) noexcept;

} // namespace md5b64::internal

#endif
