// SPDX-License-Identifier: MIT
// A checksum of parts: a file cut into parts of one size as it streams by, each part's
// checksum fed to an outer one of the same algorithm, as S3 makes a composite checksum.
#ifndef MD5B64_MD5B64SUM_COMPOSITE_H
#define MD5B64_MD5B64SUM_COMPOSITE_H

#include "coders/DigestFunction.h"
#include "md5b64sum/DigestText.h"

#include <cstdint>
#include <memory>
#include <span>

namespace md5b64 {

class TCompositeDigest {
public:
  /// Parts of PartSize bytes (not 0), the last one shorter, digested by copies of Digest.
  TCompositeDigest(const TDigestFunction& Digest, std::uint64_t PartSize);

  void Update(std::span<const std::uint8_t> Bytes);
  /// The checksum over the raw checksums of the parts, in order, and their count. Bytes fed
  /// to none make one empty part, as an empty file sent in parts is sent.
  TSumDigest Finish();

  std::uint64_t PartSize() const noexcept { return FPartSize; }

private:
  std::unique_ptr<TDigestFunction> FPart;
  std::unique_ptr<TDigestFunction> FOuter;
  std::uint64_t FPartSize;
  std::uint64_t FFill = 0;
  std::uint64_t FDone = 0;
};

} // namespace md5b64

#endif
