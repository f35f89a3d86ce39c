// SPDX-License-Identifier: MIT
// What one run of md5b64sum shares: the options, output, jobs and outcome.
#ifndef MD5B64_MD5B64SUM_RUN_H
#define MD5B64_MD5B64SUM_RUN_H

#include "md5b64sum/DigestText.h"
#include "md5b64sum/Jobs.h"
#include "md5b64sum/Options.h"
#include "md5b64sum/Output.h"

#include <cstddef>
#include <string>

namespace md5b64 {

class TSumRun {
public:
  /// Jobs: the threads that read files; ReadAhead as for TSumJobs; PieceThreads: those one
  /// large file's CRC may be computed on.
  TSumRun(const TSumOptions& Options, TSumOutput& Output, std::size_t Jobs, bool ReadAhead,
          std::size_t PieceThreads = 1);

  const TSumOptions& Options() const noexcept { return FOptions; }
  TSumOutput& Output() noexcept { return FOutput; }
  /// The text form of the digests the options ask for.
  TSumForm Form() const noexcept { return FForm; }
  TSumJobs& Jobs() noexcept { return FJobs; }
  /// Makes the exit status 1.
  void Fail() noexcept { FOk = false; }
  /// Notes Name as read: standard input when it is "-".
  void NoteName(const std::string& Name) noexcept { FUsedStdIn = FUsedStdIn || Name == "-"; }
  /// Runs what is still waiting; false when anything failed.
  bool Finish() {
    FJobs.Drain();
    return FOk;
  }
  /// Whether standard input was named, as a file, a list or a list's line.
  bool UsedStdIn() const noexcept { return FUsedStdIn; }

private:
  const TSumOptions& FOptions;
  TSumOutput& FOutput;
  TSumForm FForm;
  TSumJobs FJobs;
  bool FOk = true;
  bool FUsedStdIn = false;
};

} // namespace md5b64

#endif
