// SPDX-License-Identifier: MIT
// How each uploader cuts a file, and the part sizes a search tries: values worked out by hand
// from each uploader's documented rule.
#include "md5b64sum/ETagRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

constexpr std::uint64_t KiB = 1ull << 10;
constexpr std::uint64_t GiB = 1ull << 30;

TEST(ETagRulesTest, EachUploaderCutsAFileAsItsRuleSays) {
  const TETagRule Aws{TUploader::Aws, 0, 0};
  const TETagRule S3cmd{TUploader::S3cmd, 0, 0};
  const TETagRule Rclone{TUploader::Rclone, 0, 0};
  const struct {
    const char* What;
    TETagRule Rule;
    std::uint64_t Size;
    TETagPlan Plan;
  } Cases[] = {
      // The AWS CLI: parts from 8 MiB on, one part included.
      {"aws", Aws, 0, {8 * MiB, 0}},
      {"aws", Aws, 8 * MiB - 1, {8 * MiB, 0}},
      {"aws", Aws, 8 * MiB, {8 * MiB, 1}},
      {"aws", Aws, 8 * MiB + 1, {8 * MiB, 2}},
      {"aws", Aws, 16 * MiB, {8 * MiB, 2}},
      {"aws", Aws, 16 * MiB + 1, {8 * MiB, 3}},
      {"aws", Aws, 80000 * MiB, {8 * MiB, 10000}},
      // One byte more needs 10,001 parts: the part size doubles.
      {"aws", Aws, 80000 * MiB + 1, {16 * MiB, 5001}},
      // 5 GiB parts times 10,000 and a byte: doubled ten times from 8 MiB, to 8 GiB.
      {"aws", Aws, 50000 * GiB + 1, {8 * GiB, 6251}},
      {"aws 5M", {TUploader::Aws, 5 * MiB, 0}, 8 * MiB - 1, {5 * MiB, 0}},
      {"aws 5M", {TUploader::Aws, 5 * MiB, 0}, 8 * MiB, {5 * MiB, 2}},
      {"aws 5M", {TUploader::Aws, 5 * MiB, 0}, 50000 * MiB, {5 * MiB, 10000}},
      {"aws 5M", {TUploader::Aws, 5 * MiB, 0}, 50000 * MiB + 1, {10 * MiB, 5001}},
      {"aws 1M raised", {TUploader::Aws, 1 * MiB, 0}, 8 * MiB, {5 * MiB, 2}},
      {"aws 16M", {TUploader::Aws, 16 * MiB, 0}, 8 * MiB + 1, {16 * MiB, 1}},
      {"aws 6G lowered", {TUploader::Aws, 6 * GiB, 0}, 6 * GiB, {5 * GiB, 2}},
      {"aws threshold 1", {TUploader::Aws, 0, 1}, 1, {8 * MiB, 1}},
      {"aws threshold 1", {TUploader::Aws, 0, 1}, 0, {8 * MiB, 0}},
      // s3cmd: parts only above the part size, and no growth.
      {"s3cmd", S3cmd, 15 * MiB, {15 * MiB, 0}},
      {"s3cmd", S3cmd, 15 * MiB + 1, {15 * MiB, 2}},
      {"s3cmd", S3cmd, 30 * MiB, {15 * MiB, 2}},
      {"s3cmd", S3cmd, 30 * MiB + 1, {15 * MiB, 3}},
      {"s3cmd", S3cmd, 150001 * MiB, {15 * MiB, 10001}},
      {"s3cmd 5M", {TUploader::S3cmd, 5 * MiB, 0}, 5 * MiB, {5 * MiB, 0}},
      {"s3cmd 5M", {TUploader::S3cmd, 5 * MiB, 0}, 5 * MiB + 1, {5 * MiB, 2}},
      {"s3cmd 5M above 8M", {TUploader::S3cmd, 5 * MiB, 8 * MiB}, 8 * MiB, {5 * MiB, 0}},
      {"s3cmd 5M above 8M", {TUploader::S3cmd, 5 * MiB, 8 * MiB}, 8 * MiB + 1, {5 * MiB, 2}},
      // rclone: parts from 200 MiB on; past 10,000 parts, the size that makes 10,000 do,
      // rounded up to a whole MiB.
      {"rclone", Rclone, 200 * MiB - 1, {5 * MiB, 0}},
      {"rclone", Rclone, 200 * MiB, {5 * MiB, 40}},
      {"rclone", Rclone, 200 * MiB + 1, {5 * MiB, 41}},
      {"rclone", Rclone, 50000 * MiB, {5 * MiB, 10000}},
      {"rclone", Rclone, 50000 * MiB + 1, {6 * MiB, 8334}},
      {"rclone", Rclone, 100000 * MiB, {10 * MiB, 10000}},
      {"rclone 8M cutoff", {TUploader::Rclone, 0, 8 * MiB}, 8 * MiB, {5 * MiB, 2}},
      // --etag=SIZE: parts above SIZE, as it always was.
      {"8M", {TUploader::Plain, 8 * MiB, 0}, 0, {8 * MiB, 0}},
      {"8M", {TUploader::Plain, 8 * MiB, 0}, 8 * MiB, {8 * MiB, 0}},
      {"8M", {TUploader::Plain, 8 * MiB, 0}, 8 * MiB + 1, {8 * MiB, 2}},
      {"1K", {TUploader::Plain, KiB, 0}, 1025, {KiB, 2}},
      {"1K", {TUploader::Plain, KiB, 0}, 100 * MiB, {KiB, 102400}},
      {"8M threshold 1", {TUploader::Plain, 8 * MiB, 1}, 2, {8 * MiB, 1}},
      {"no part size", {TUploader::Plain, 0, 0}, 5, {0, 0}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::string(Case.What) + ", " + std::to_string(Case.Size) + " bytes");
    const TETagPlan Plan = PlanUpload(Case.Rule, Case.Size);
    EXPECT_EQ(Plan.PartSize, Case.Plan.PartSize);
    EXPECT_EQ(Plan.Parts, Case.Plan.Parts);
  }
}

TEST(ETagRulesTest, TellsPartsAStoreRefuses) {
  const struct {
    TETagPlan Plan;
    bool Breaks;
  } Cases[] = {
      {{8 * MiB, 10000}, false}, {{8 * MiB, 10001}, true}, {{5 * MiB, 2}, false},
      {{5 * MiB - 1, 2}, true},  {{KiB, 1}, false},        {{KiB, 0}, false},
      {{KiB, 102400}, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Plan.PartSize) + " x " + std::to_string(Case.Plan.Parts));
    EXPECT_EQ(BreaksStoreLimits(Case.Plan), Case.Breaks);
  }
}

TEST(ETagRulesTest, ParsesTheUploadersNames) {
  EXPECT_EQ(ParseUploader("aws"), TUploader::Aws);
  EXPECT_EQ(ParseUploader("s3cmd"), TUploader::S3cmd);
  EXPECT_EQ(ParseUploader("rclone"), TUploader::Rclone);
  for (const char* Other : {"", "AWS", "aws ", "s3", "plain"})
    EXPECT_FALSE(ParseUploader(Other)) << Other;
}

// Whole MiB from 5 MiB that give exactly the count: the uploaders' defaults first (the AWS
// CLI's, s3cmd's, rclone's), then the rest from the smallest, up to the most asked for.
TEST(ETagRulesTest, CandidatesGiveTheCountDefaultsFirst) {
  const struct {
    std::uint64_t Size;
    std::uint64_t Parts;
    std::size_t Most;
    std::vector<std::uint64_t> InMiB;
    bool Truncated;
  } Cases[] = {
      {17 * MiB, 3, 64, {8, 6, 7}, false},
      {100 * MiB, 13, 64, {8}, false},
      {16 * MiB, 2, 64, {8, 15, 9, 10, 11, 12, 13, 14}, false},
      {10 * MiB, 2, 64, {8, 5, 6, 7, 9}, false},
      {100 * MiB, 2, 4, {50, 51, 52, 53}, true},
      {16 * MiB, 2, 1, {8}, true},
      {80000 * MiB + 1, 5001, 64, {16}, false},
      {4 * MiB, 2, 64, {}, false},
      {8 * MiB, 1, 64, {}, false},
      {1, 2, 64, {}, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Size) + " bytes in " + std::to_string(Case.Parts));
    bool Truncated = !Case.Truncated;
    const std::vector<std::uint64_t> Sizes =
        CandidatePartSizes(Case.Size, Case.Parts, Case.Most, Truncated);
    std::vector<std::uint64_t> InMiB;
    for (const std::uint64_t Size : Sizes)
      InMiB.push_back(Size % MiB == 0 ? Size / MiB : 0);
    EXPECT_EQ(InMiB, Case.InMiB);
    EXPECT_EQ(Truncated, Case.Truncated);
  }
}

} // namespace
} // namespace md5b64
