// SPDX-License-Identifier: MIT
// The digest form and the jobs of a run, from its options.
#include "md5b64sum/Run.h"

namespace md5b64 {

namespace {

TSumForm FormOf(const TSumOptions& Options) noexcept {
  // MD5's checksum of parts is the ETag, in hex; the others' are in either form.
  if (Options.ETag && Options.Algorithm == TSumAlgorithm::MD5)
    return TSumForm::ETag;
  return Options.Hex ? TSumForm::Hex : TSumForm::Base64;
}

} // namespace

TSumRun::TSumRun(const TSumOptions& Options, TSumOutput& Output, std::size_t Jobs, bool ReadAhead,
                 std::size_t PieceThreads)
    : FOptions(Options), FOutput(Output), FForm(FormOf(Options)),
      FJobs(Jobs, FForm, Options.ETagRule, ReadAhead, 0, Options.Algorithm,
            TSumMultipart{Options.ETag, Options.ChecksumType}) {
  FJobs.SetPieceThreads(PieceThreads);
}

} // namespace md5b64
