// SPDX-License-Identifier: MIT
// The checksums md5b64sum computes: MD5, and the others object stores report.
#ifndef MD5B64_MD5B64SUM_ALGORITHMS_H
#define MD5B64_MD5B64SUM_ALGORITHMS_H

#include "coders/DigestFunction.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace md5b64 {

enum class TSumAlgorithm { MD5, CRC32, CRC32C, CRC64NVME, SHA1, SHA256 };

/// How a checksum of a file uploaded in parts is made, as S3's x-amz-checksum-type names it:
/// the checksum of the parts' checksums with "-N" (COMPOSITE), or the checksum of the whole
/// file whatever its parts (FULL_OBJECT, the CRCs only).
enum class TChecksumType { Composite, FullObject };

/// The algorithm named Text in any case ("md5", "crc64nvme", "SHA256"); nothing otherwise.
std::optional<TSumAlgorithm> ParseAlgorithm(std::string_view Text) noexcept;

/// The name S3 spells it with, which is also the word of its tagged lines: "MD5", "CRC32",
/// "CRC32C", "CRC64NVME", "SHA1", "SHA256".
std::string_view AlgorithmName(TSumAlgorithm Algorithm) noexcept;

/// The bytes of the checksum.
std::size_t AlgorithmDigestSize(TSumAlgorithm Algorithm) noexcept;

/// Whether S3 makes a composite checksum of it (MD5's is the ETag).
bool HasComposite(TSumAlgorithm Algorithm) noexcept;
/// Whether it has a full-object checksum of a multipart upload: the CRCs.
bool HasFullObject(TSumAlgorithm Algorithm) noexcept;
/// The type S3 uses when none is asked for: FULL_OBJECT for CRC64NVME, which has no
/// composite; COMPOSITE for the rest.
TChecksumType DefaultChecksumType(TSumAlgorithm Algorithm) noexcept;

/// The type named Text in any case ("COMPOSITE", "FULL_OBJECT"); nothing otherwise.
std::optional<TChecksumType> ParseChecksumType(std::string_view Text) noexcept;

/// A new digest object of the algorithm, from the library.
std::unique_ptr<TDigestFunction> CreateSumDigest(TSumAlgorithm Algorithm);

} // namespace md5b64

#endif
