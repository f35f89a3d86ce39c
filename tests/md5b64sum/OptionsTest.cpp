// SPDX-License-Identifier: MIT
// md5b64sum's command line: part sizes, job counts and the options in md5sum's words.
#include "md5b64sum/Options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

// Each case pairs a text with the size ParsePartSize should give, or with nullopt where it must
// refuse the text. Suffixes multiply by powers of two: "8k" is 8 << 10 = 8192, "5M" is 5 << 20 =
// 5242880. The largest size accepted is 2^64 - 1. "17179869184G" is refused because 17179869184 is
// 2^34, and 2^34 << 30 is 2^64, one past what a 64-bit size holds.
TEST(SumPartSizeTest, ReadsPositiveSizesWithBinarySuffixes) {
  const struct {
    const char* Text;
    // An empty Size marks a text that must be refused; zero never appears as an accepted size.
    std::optional<std::uint64_t> Size;
  } Cases[] = {
      {"1", 1},
      {"5242880", 5242880},
      {"5M", 5ull << 20},
      {"5m", 5ull << 20},
      {"8k", 8192},
      {"8K", 8192},
      {"1G", 1ull << 30},
      {"1g", 1ull << 30},
      // As the AWS CLI's configuration writes sizes: B and iB change nothing.
      {"8MB", 8ull << 20},
      {"8MiB", 8ull << 20},
      {"8mib", 8ull << 20},
      {"8KB", 8192},
      {"8kB", 8192},
      {"8KiB", 8192},
      {"8GB", 8ull << 30},
      {"8GiB", 8ull << 30},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615ull},
      // Refused: nothing, zero, signs, fractions, other suffixes, overflow.
      {"", std::nullopt},
      {"0", std::nullopt},
      {"0M", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"5.5M", std::nullopt},
      {"M", std::nullopt},
      {"5T", std::nullopt},
      {"5B", std::nullopt},
      {"5iB", std::nullopt},
      {"5MiBs", std::nullopt},
      {"5MM", std::nullopt},
      {"5TB", std::nullopt},
      {"MB", std::nullopt},
      {"5 MB", std::nullopt},
      {"5 M", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"17179869184G", std::nullopt}, // 2^34 GiB = 2^64 bytes
  };
  // SCOPED_TRACE adds the text to any failure, so a broken case can be told apart from the others
  // in the table.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(ParsePartSize(Case.Text), Case.Size);
  }
}

// The arguments are read as follows. "-cw" groups -c and -w. "--stri" and "--ignore" are unique
// beginnings of --strict and --ignore-missing. "--etag=5M" sets a size. "--" ends option reading,
// so the "-z" after it is kept as a third name instead of setting Zero.
TEST(SumOptionsTest, ReadsOptionsGroupedShortenedAndMixedWithNames) {
  const TSumOptions Options =
      ParseSumOptions({"f1", "-cw", "--stri", "--ignore", "--etag=5M", "f2", "--", "-z"});
  EXPECT_TRUE(Options.Check);
  EXPECT_TRUE(Options.Warn);
  EXPECT_TRUE(Options.Strict);
  EXPECT_TRUE(Options.IgnoreMissing);
  EXPECT_TRUE(Options.ETag);
  EXPECT_EQ(Options.ETagRule.Uploader, TUploader::Plain);
  // A size given as --etag's value chooses the Plain uploader, with 5 << 20 = 5242880 bytes a
  // part.
  EXPECT_EQ(Options.ETagRule.PartSize, 5u << 20);
  EXPECT_FALSE(Options.Zero);
  EXPECT_EQ(Options.Files, (std::vector<std::string>{"f1", "f2", "-z"}));

  // "1k" reads as 1024, and a lone "-" is taken as a name, not as an option.
  EXPECT_EQ(ParseSumOptions({"--etag=1k", "-"}).ETagRule.PartSize, 1024u);
  // --check alone does not turn on ETags.
  EXPECT_FALSE(ParseSumOptions({"-c", "f"}).ETag);
  EXPECT_EQ(ParseSumOptions({"-"}).Files, std::vector<std::string>{"-"});
  // The last of --quiet, --status and --warn counts.
  const TSumOptions Last = ParseSumOptions({"-c", "--status", "--quiet"});
  // --quiet comes after --status here, so it wins and Status is cleared.
  EXPECT_TRUE(Last.Quiet);
  EXPECT_FALSE(Last.Status);
  // -j takes the rest of its argument or the next one, --jobs its value or the next one.
  EXPECT_EQ(ParseSumOptions({"-zj3", "f"}).Jobs, 3u);
  EXPECT_TRUE(ParseSumOptions({"-zj3", "f"}).Zero);
  // The separate "4" is used up as -j's value, so only "f" is left among the names.
  EXPECT_EQ(ParseSumOptions({"-j", "4", "f"}).Files, std::vector<std::string>{"f"});
  EXPECT_EQ(ParseSumOptions({"-j", "4", "f"}).Jobs, 4u);
  EXPECT_EQ(ParseSumOptions({"--jobs=16"}).Jobs, 16u);
  // "--j" is a unique beginning of --jobs. Leading zeros are read as decimal, so "007" gives 7, as
  // part sizes do.
  EXPECT_EQ(ParseSumOptions({"--j", "007"}).Jobs, 7u);
  // When no -j or --jobs is given, Jobs stays 0.
  EXPECT_EQ(ParseSumOptions({"f"}).Jobs, 0u);
  // --help ends the reading: what follows is not looked at.
  EXPECT_TRUE(ParseSumOptions({"--hel", "--bogus"}).Help);
}

// --etag's value is optional: alone it is the AWS CLI's rule and the next argument a name.
// --part-size and --threshold set the rule's figures, and ask for ETags themselves.
// md5sum reads --c as --check and --h as --help; the options added beside them do not make
// those beginnings ambiguous.
TEST(SumOptionsTest, BeginningsOfMd5sumsOptionsKeepTheirMeaning) {
  // Each of these beginnings of --check must still mean --check, even though other options also
  // begin with "--c".
  for (const char* Check : {"--c", "--che", "--chec"}) {
    SCOPED_TRACE(Check);
    EXPECT_TRUE(ParseSumOptions({Check, "list"}).Check);
  }
  // "--h" and "--he" keep meaning --help, although --hex shares those first letters.
  for (const char* Help : {"--h", "--he"}) {
    SCOPED_TRACE(Help);
    EXPECT_TRUE(ParseSumOptions({Help}).Help);
  }
  // --hex is only chosen when spelled out fully, since its shorter beginnings belong to --help.
  EXPECT_TRUE(ParseSumOptions({"--hex", "f"}).Hex);
  // "--checks" is longer than "--check" and so goes to --checksum-type. Its value is read in upper
  // case here.
  EXPECT_EQ(ParseSumOptions({"-a", "crc32", "--checks=FULL_OBJECT", "f"}).ChecksumType,
            TChecksumType::FullObject);
}

// In each expected rule, a zero PartSize or Threshold means that figure was not given on the
// command line.
TEST(SumOptionsTest, ReadsTheETagRuleAndItsFigures) {
  const struct {
    std::vector<std::string> Args;
    TETagRule Rule;
  } Cases[] = {
      {{"--etag", "f"}, {TUploader::Aws, 0, 0}},
      {{"--etag=aws", "f"}, {TUploader::Aws, 0, 0}},
      {{"--etag=s3cmd", "f"}, {TUploader::S3cmd, 0, 0}},
      {{"--etag=rclone", "f"}, {TUploader::Rclone, 0, 0}},
      {{"--etag=8M", "f"}, {TUploader::Plain, 8ull << 20, 0}},
      {{"--etag", "--part-size=5M", "f"}, {TUploader::Aws, 5ull << 20, 0}},
      {{"--part-size", "16MiB", "f"}, {TUploader::Aws, 16ull << 20, 0}},
      {{"--etag=s3cmd", "--pa=5MB", "--thr", "1G", "f"},
       {TUploader::S3cmd, 5ull << 20, 1ull << 30}},
      {{"--threshold=64M", "--etag=rclone", "f"}, {TUploader::Rclone, 0, 64ull << 20}},
  };
  for (const auto& Case : Cases) {
    const TSumOptions Options = ParseSumOptions(Case.Args);
    SCOPED_TRACE(Case.Args[0]);
    // Every case asks for ETags, either through --etag or through --part-size or --threshold
    // alone.
    EXPECT_TRUE(Options.ETag);
    EXPECT_EQ(Options.ETagRule.Uploader, Case.Rule.Uploader);
    EXPECT_EQ(Options.ETagRule.PartSize, Case.Rule.PartSize);
    EXPECT_EQ(Options.ETagRule.Threshold, Case.Rule.Threshold);
    // The name "f" must stay a name in every case. The bare --etag in the first case does not take
    // it as a value.
    EXPECT_EQ(Options.Files, std::vector<std::string>{"f"});
  }
}

// -a takes its name in any case, as -j its value; --checksum-type=COMPOSITE asks for parts
// (the AWS CLI's rule unless another is given), FULL_OBJECT does not need them.
TEST(SumOptionsTest, ReadsTheAlgorithmAndTheChecksumType) {
  // An empty Type means no --checksum-type was given. ETag says whether parts are computed at all.
  const struct {
    std::vector<std::string> Args;
    TSumAlgorithm Algorithm;
    std::optional<TChecksumType> Type;
    bool ETag;
  } Cases[] = {
      {{"f"}, TSumAlgorithm::MD5, std::nullopt, false},
      {{"-a", "sha256", "f"}, TSumAlgorithm::SHA256, std::nullopt, false},
      {{"-asha1", "f"}, TSumAlgorithm::SHA1, std::nullopt, false},
      {{"-ba", "Crc32", "f"}, TSumAlgorithm::CRC32, std::nullopt, false},
      {{"--algorithm=CRC64NVME", "f"}, TSumAlgorithm::CRC64NVME, std::nullopt, false},
      {{"--al", "crc32C", "--etag", "f"}, TSumAlgorithm::CRC32C, std::nullopt, true},
      {{"-a", "MD5", "f"}, TSumAlgorithm::MD5, std::nullopt, false},
      {{"-a", "crc32", "--checksum-type=full_object", "f"},
       TSumAlgorithm::CRC32,
       TChecksumType::FullObject,
       false},
      {{"--checksum-type", "COMPOSITE", "-a", "sha1", "f"},
       TSumAlgorithm::SHA1,
       TChecksumType::Composite,
       true},
      {{"-a", "crc64nvme", "--checksum-ty=FULL_OBJECT", "--etag=rclone", "f"},
       TSumAlgorithm::CRC64NVME,
       TChecksumType::FullObject,
       true},
  };
  // The whole argument list is printed in the trace, because the algorithm can come from any
  // position in it.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::PrintToString(Case.Args));
    const TSumOptions Options = ParseSumOptions(Case.Args);
    EXPECT_EQ(Options.Algorithm, Case.Algorithm);
    EXPECT_EQ(Options.ChecksumType, Case.Type);
    // ETag is true in three situations: when --etag is given, when COMPOSITE asks for parts, or
    // when FULL_OBJECT is given alongside an explicit --etag.
    EXPECT_EQ(Options.ETag, Case.ETag);
    EXPECT_EQ(Options.Files, std::vector<std::string>{"f"});
  }
}

// Each command line must be refused with an ESumUsageError whose text matches md5sum's and
// getopt's wording exactly, including the listed possibilities and valid arguments.
TEST(SumOptionsTest, RefusesBadCommandLinesWithMd5sumsWords) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } Cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"-bx"}, "invalid option -- 'x'"},
      {{"--s"}, "option '--s' is ambiguous; possibilities: '--status' '--strict'"},
      {{"--t"}, "option '--t' is ambiguous; possibilities: '--threshold' '--tag' '--text'"},
      {{"--part-size"}, "option '--part-size' requires an argument"},
      {{"--etag="}, "option '--etag' given an empty argument"},
      {{"-j"}, "option requires an argument -- 'j'"},
      {{"-cj"}, "option requires an argument -- 'j'"},
      {{"--jobs"}, "option '--jobs' requires an argument"},
      {{"-j0"}, "invalid number of jobs: '0'"},
      {{"--jobs=+2"}, "invalid number of jobs: '+2'"},
      {{"--jobs", " 2"}, "invalid number of jobs: ' 2'"},
      {{"--jobs=99999999999999999999"}, "invalid number of jobs: '99999999999999999999'"},
      {{"--tag=1"}, "option '--tag' doesn't allow an argument"},
      {{"--etag=0"}, "invalid --etag argument '0': aws, s3cmd, rclone or a size is expected"},
      {{"--etag=1.5M"}, "invalid --etag argument '1.5M': aws, s3cmd, rclone or a size is expected"},
      {{"--etag=AWS"}, "invalid --etag argument 'AWS': aws, s3cmd, rclone or a size is expected"},
      {{"--part-size=8T"},
       "invalid --part-size '8T': a positive whole number of bytes with an optional K, M or G "
       "(or KB, KiB, MB, MiB, GB, GiB) is expected"},
      {{"--threshold", "0"},
       "invalid --threshold '0': a positive whole number of bytes with an optional K, M or G "
       "(or KB, KiB, MB, MiB, GB, GiB) is expected"},
      {{"--tag", "-t"}, "--tag does not support --text mode"},
      {{"--quiet"}, "the --quiet option is meaningful only when verifying checksums"},
      {{"--status"}, "the --status option is meaningful only when verifying checksums"},
      {{"-w"}, "the --warn option is meaningful only when verifying checksums"},
      {{"--strict"}, "the --strict option is meaningful only when verifying checksums"},
      {{"--ignore-missing"},
       "the --ignore-missing option is meaningful only when verifying checksums"},
      {{"-cz"}, "the --zero option is not supported when verifying checksums"},
      {{"-c", "--tag"}, "the --tag option is meaningless when verifying checksums"},
      {{"-c", "-b"}, "the --binary and --text options are meaningless when verifying checksums"},
      // The algorithms and checksum types, listed as getopt's users list valid arguments.
      {{"-a", "md6"},
       "invalid argument 'md6' for '--algorithm'\nValid arguments are:\n  - 'md5'\n  - 'crc32'\n"
       "  - 'crc32c'\n  - 'crc64nvme'\n  - 'sha1'\n  - 'sha256'"},
      {{"--algorithm=sha-256"},
       "invalid argument 'sha-256' for '--algorithm'\nValid arguments are:\n  - 'md5'\n"
       "  - 'crc32'\n  - 'crc32c'\n  - 'crc64nvme'\n  - 'sha1'\n  - 'sha256'"},
      {{"-a"}, "option requires an argument -- 'a'"},
      {{"-ca"}, "option requires an argument -- 'a'"},
      {{"--checksum-type=PARTS"},
       "invalid argument 'PARTS' for '--checksum-type'\nValid arguments are:\n  - 'COMPOSITE'\n"
       "  - 'FULL_OBJECT'"},
      {{"-a", "crc64nvme", "--checksum-type=COMPOSITE"},
       "CRC64NVME has no COMPOSITE checksum type"},
      {{"-a", "sha256", "--checksum-type=FULL_OBJECT"}, "SHA256 has no FULL_OBJECT checksum type"},
      {{"--checksum-type=COMPOSITE"}, "MD5 has no COMPOSITE checksum type"},
  };
  // The Message doubles as the trace label, since no two cases share the same expected text.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Message);
    try {
      ParseSumOptions(Case.Args);
      // This line is reached only when ParseSumOptions returned instead of throwing, which counts
      // as a failure. An exception of any other type escapes this catch and fails the test on its
      // own.
      ADD_FAILURE() << "accepted";
    } catch (const ESumUsageError& Error) {
      // what() is compared as a C string, so the whole message, including its line feeds, must
      // match.
      EXPECT_STREQ(Error.what(), Case.Message);
    }
  }
}

} // namespace
} // namespace md5b64
