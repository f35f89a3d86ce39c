// SPDX-License-Identifier: MIT
#include "md5b64sum/ETagRules.h"

#include <algorithm>

namespace md5b64 {

namespace {

constexpr std::uint64_t AwsPartSize = 8 * MiB;
constexpr std::uint64_t AwsThreshold = 8 * MiB;
constexpr std::uint64_t S3cmdPartSize = 15 * MiB;
constexpr std::uint64_t RclonePartSize = 5 * MiB;
constexpr std::uint64_t RcloneCutoff = 200 * MiB;

std::uint64_t PartsOf(std::uint64_t Size, std::uint64_t PartSize) noexcept {
  return Size / PartSize + (Size % PartSize != 0 ? 1 : 0);
}

std::uint64_t Given(std::uint64_t Value, std::uint64_t Default) noexcept {
  return Value != 0 ? Value : Default;
}

} // namespace

std::optional<TUploader> ParseUploader(std::string_view Text) noexcept {
  if (Text == "aws")
    return TUploader::Aws;
  if (Text == "s3cmd")
    return TUploader::S3cmd;
  if (Text == "rclone")
    return TUploader::Rclone;
  return std::nullopt;
}

TETagPlan PlanUpload(const TETagRule& Rule, std::uint64_t Size) noexcept {
  std::uint64_t PartSize = 0;
  bool InParts = false;
  switch (Rule.Uploader) {
  case TUploader::Aws:
    PartSize = std::clamp(Given(Rule.PartSize, AwsPartSize), StoreLeastPartSize, StoreMostPartSize);
    // Doubling past 5 GiB is what the CLI does too; such a file is beyond 48 TiB.
    while (PartsOf(Size, PartSize) > StoreMostParts)
      PartSize *= 2;
    InParts = Size >= Given(Rule.Threshold, AwsThreshold);
    break;
  case TUploader::S3cmd:
    PartSize = Given(Rule.PartSize, S3cmdPartSize);
    InParts = Size > Given(Rule.Threshold, PartSize);
    break;
  case TUploader::Rclone:
    PartSize = Given(Rule.PartSize, RclonePartSize);
    if (PartsOf(Size, PartSize) > StoreMostParts)
      PartSize = PartsOf(PartsOf(Size, StoreMostParts), MiB) * MiB;
    InParts = Size >= Given(Rule.Threshold, RcloneCutoff);
    break;
  case TUploader::Plain:
    PartSize = Rule.PartSize;
    InParts = Size > Given(Rule.Threshold, PartSize);
    break;
  }
  // No part size is no parts (a rule the options never make, but no division by zero).
  if (!InParts || PartSize == 0)
    return TETagPlan{PartSize, 0};
  // An empty file sent in parts is sent as one empty part.
  return TETagPlan{PartSize, std::max<std::uint64_t>(1, PartsOf(Size, PartSize))};
}

bool BreaksStoreLimits(const TETagPlan& Plan) noexcept {
  return Plan.Parts > StoreMostParts || (Plan.Parts > 1 && Plan.PartSize < StoreLeastPartSize);
}

std::vector<std::uint64_t> CandidatePartSizes(std::uint64_t Size, std::uint64_t Parts,
                                              std::size_t Most, bool& Truncated) {
  Truncated = false;
  std::vector<std::uint64_t> Sizes;
  if (Parts < 2 || Size < Parts)
    return Sizes;
  // PartsOf(Size, P) == Parts exactly for Size / Parts <= P < Size / (Parts - 1).
  const std::uint64_t Least = std::max(PartsOf(Size, Parts), StoreLeastPartSize);
  const std::uint64_t Beyond = PartsOf(Size, Parts - 1); // the first size giving fewer
  const std::uint64_t First = PartsOf(Least, MiB) * MiB;
  if (First >= Beyond)
    return Sizes;
  // The defaults of each uploader's rule first: with a cap, they are the likeliest.
  for (const TUploader Uploader : {TUploader::Aws, TUploader::S3cmd, TUploader::Rclone}) {
    const std::uint64_t PartSize = PlanUpload(TETagRule{Uploader, 0, 1}, Size).PartSize;
    if (PartSize >= First && PartSize < Beyond && PartSize % MiB == 0 &&
        std::find(Sizes.begin(), Sizes.end(), PartSize) == Sizes.end())
      Sizes.push_back(PartSize);
  }
  const std::size_t Defaults = Sizes.size();
  for (std::uint64_t PartSize = First; PartSize < Beyond; PartSize += MiB) {
    if (std::find(Sizes.begin(), Sizes.begin() + static_cast<std::ptrdiff_t>(Defaults), PartSize) !=
        Sizes.begin() + static_cast<std::ptrdiff_t>(Defaults))
      continue;
    if (Sizes.size() >= Most) {
      Truncated = true;
      break;
    }
    Sizes.push_back(PartSize);
  }
  if (Sizes.size() > Most) {
    Sizes.resize(Most);
    Truncated = true;
  }
  return Sizes;
}

} // namespace md5b64
