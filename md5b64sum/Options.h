// SPDX-License-Identifier: MIT
// md5b64sum's command line: the options in md5sum's manner, their checks and the file names.
#ifndef MD5B64_MD5B64SUM_OPTIONS_H
#define MD5B64_MD5B64SUM_OPTIONS_H

#include "md5b64sum/Algorithms.h"
#include "md5b64sum/ETagRules.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {

struct TSumOptions {
  bool Check = false;
  bool Tag = false;
  bool Zero = false;
  bool Hex = false;
  /// The marker asked for with -b (true) or -t (false); unset when neither was given.
  std::optional<bool> Binary;
  /// The checksum, from -a or --algorithm: of the files, and of a list's untagged lines.
  TSumAlgorithm Algorithm = TSumAlgorithm::MD5;
  /// ETags asked for, with --etag, --part-size or --threshold, and the rule they follow; for
  /// another algorithm, its checksum of the parts that rule makes.
  bool ETag = false;
  TETagRule ETagRule;
  /// From --checksum-type; unset for the algorithm's default (DefaultChecksumType).
  std::optional<TChecksumType> ChecksumType;
  bool Quiet = false;
  bool Status = false;
  bool Warn = false;
  bool Strict = false;
  bool IgnoreMissing = false;
  bool Help = false;
  bool Version = false;
  /// Files digested at once, from -j or --jobs; 0 when not given (the processors usable).
  std::uint64_t Jobs = 0;
  std::vector<std::string> Files;
};

/// A command line that cannot be run. The message is shown after the program's name, and
/// followed by the hint to look at --help.
class ESumUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Reads a size: a positive whole number of bytes with an optional K, M or G for KiB, MiB
/// or GiB, which may be followed by B or iB (KB, MB and GB are powers of 1024 too, as in
/// the AWS CLI's configuration), in either case. Nothing for anything else, or a size
/// beyond 64 bits.
std::optional<std::uint64_t> ParsePartSize(std::string_view Text) noexcept;

/// Reads a number of jobs: a positive whole number of at most 64 bits. Nothing otherwise.
std::optional<std::uint64_t> ParseJobCount(std::string_view Text) noexcept;

/// Reads the arguments after the program's name. Long options may be shortened to any
/// unambiguous beginning, short ones grouped, and options and names mixed; "--" ends the
/// options. --help and --version end the reading where they stand. Raises ESumUsageError.
TSumOptions ParseSumOptions(const std::vector<std::string>& Args);

} // namespace md5b64

#endif
