// SPDX-License-Identifier: MIT
// How uploaders cut a file into parts, and so which ETag an S3 store gives it.
#ifndef MD5B64_MD5B64SUM_ETAGRULES_H
#define MD5B64_MD5B64SUM_ETAGRULES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace md5b64 {

inline constexpr std::uint64_t MiB = 1ull << 20;

/// The store's limits on a multipart upload.
inline constexpr std::uint64_t StoreMostParts = 10000;
inline constexpr std::uint64_t StoreLeastPartSize = 5 * MiB; // but the last
inline constexpr std::uint64_t StoreMostPartSize = 5 * 1024 * MiB;

/// Whose rule decides between one upload and parts, and the parts' size.
enum class TUploader {
  /// The AWS CLI: parts when the size is at least the threshold (8 MiB); parts of 8 MiB,
  /// raised to 5 MiB, lowered to 5 GiB, then doubled until at most 10,000 parts do.
  Aws,
  /// s3cmd: parts of 15 MiB when the size is above the threshold, which is the part size.
  S3cmd,
  /// rclone: parts when the size is at least the cutoff (200 MiB); parts of 5 MiB, or for
  /// a file that needs more than 10,000 of them the size that makes 10,000 do, rounded up
  /// to a whole MiB.
  Rclone,
  /// --etag=SIZE: parts of SIZE when the size is above the threshold, which is SIZE.
  Plain,
};

/// An uploader's rule with the figures given on the command line (0: the uploader's own).
struct TETagRule {
  TUploader Uploader = TUploader::Aws;
  std::uint64_t PartSize = 0;
  std::uint64_t Threshold = 0;
};

/// How a file goes up: in Parts parts of PartSize bytes (the last one shorter), or in one
/// upload when Parts is 0, its ETag then the plain MD5.
struct TETagPlan {
  std::uint64_t PartSize = 0;
  std::uint64_t Parts = 0;
  bool operator==(const TETagPlan&) const = default;
};

/// The uploader named Text ("aws", "s3cmd", "rclone"); nothing for another name.
std::optional<TUploader> ParseUploader(std::string_view Text) noexcept;

/// How Rule uploads a file of Size bytes.
TETagPlan PlanUpload(const TETagRule& Rule, std::uint64_t Size) noexcept;

/// Whether a store would refuse the parts of Plan: more than StoreMostParts, or parts under
/// StoreLeastPartSize but the last.
bool BreaksStoreLimits(const TETagPlan& Plan) noexcept;

/// The part sizes uploaders use that cut a file of Size bytes into exactly Parts parts (two
/// or more): every whole MiB from StoreLeastPartSize, which holds the AWS CLI's doubled
/// sizes, s3cmd's and rclone's. The defaults first, then the rest from the smallest, Most
/// at most; Truncated tells whether more would have fitted.
std::vector<std::uint64_t> CandidatePartSizes(std::uint64_t Size, std::uint64_t Parts,
                                              std::size_t Most, bool& Truncated);

} // namespace md5b64

#endif
