// SPDX-License-Identifier: MIT
// The vector kernels behind EncodeGroups, EncodeLines and DecodeGroups, one source file per
// instruction set, each built with its own target flags and called only from the dispatch.
#ifndef MD5B64_CODERS_INTERNAL_BASE64KERNELS_H
#define MD5B64_CODERS_INTERNAL_BASE64KERNELS_H

#include <cstddef>
#include <cstdint>

// The build defines MD5B64_BASE64_AVX2 to 1 where it compiles Base64BlocksAvx2.cpp.
#ifndef MD5B64_BASE64_AVX2
#define MD5B64_BASE64_AVX2 0
#endif
// And MD5B64_BASE64_AVX512 to 1 where it compiles Base64BlocksAvx512.cpp.
#ifndef MD5B64_BASE64_AVX512
#define MD5B64_BASE64_AVX512 0
#endif

namespace md5b64::internal {

/// Bytes one wide encoding round reads: eight groups, and the last load runs four bytes past
/// them. Shorter inputs stay on the plain path, where a vector round would not pay for
/// loading its table.
inline constexpr std::size_t EncodeAvx2Minimum = 28;
/// Characters below which decoding stays on the plain path: under this the eight table
/// pieces cost more than they save.
inline constexpr std::size_t DecodeAvx2Minimum = 64;

/// As EncodeGroups, for Count of at least EncodeAvx2Minimum, while whole rounds remain;
/// returns the number of bytes done, a multiple of 12. Needs AVX2.
std::size_t EncodeGroupsAvx2(const char* Table, const unsigned char* In, std::size_t Count,
                             char* Out) noexcept;
/// As DecodeGroups, 32 characters a round, up to the first round that holds anything but
/// 6-bit values; returns the number of characters done, a multiple of 32. Needs AVX2.
std::size_t DecodeGroupsAvx2(const std::uint8_t* Table, const char* In, std::size_t Count,
                             std::uint8_t* Out) noexcept;

/// As EncodeLines, for LineBytes of at least 12. Needs AVX2.
void EncodeLinesAvx2(const char* Table, const unsigned char* In, std::size_t Lines,
                     std::size_t LineBytes, char* Out) noexcept;

/// Bytes below which encoding with AVX-512 stays on the plain path.
inline constexpr std::size_t EncodeAvx512Minimum = 24;
/// Characters below which decoding with AVX-512 stays on the plain path.
inline constexpr std::size_t DecodeAvx512Minimum = 32;

/// As EncodeGroups, 48 bytes a round and the last groups in one masked round: does every
/// whole group and returns the number of bytes done, Count / 3 * 3. Needs AVX-512 VBMI.
std::size_t EncodeGroupsAvx512(const char* Table, const unsigned char* In, std::size_t Count,
                               char* Out) noexcept;
/// As EncodeLines: each line in whole rounds of 48 bytes and one masked round that also holds
/// its CR LF. Needs AVX-512 VBMI.
void EncodeLinesAvx512(const char* Table, const unsigned char* In, std::size_t Lines,
                       std::size_t LineBytes, char* Out) noexcept;
/// As DecodeGroups, 64 characters a round and the last groups in one masked round, up to the
/// first round that holds anything but 6-bit values; returns the number of characters done,
/// a multiple of 4. Writes within the room of the Count characters' groups. Needs AVX-512
/// VBMI.
std::size_t DecodeGroupsAvx512(const std::uint8_t* Table, const char* In, std::size_t Count,
                               std::uint8_t* Out) noexcept;

} // namespace md5b64::internal

#endif
