// SPDX-License-Identifier: MIT
// The digest form and the jobs of a run, from its options.
#include "md5b64sum/Run.h"

namespace md5b64 {

namespace {

TSumForm FormOf(const TSumOptions& Options) noexcept {
  if (Options.ETag)
    return TSumForm::ETag;
  return Options.Hex ? TSumForm::Hex : TSumForm::Base64;
}

} // namespace

TSumRun::TSumRun(const TSumOptions& Options, TSumOutput& Output, std::size_t Jobs, bool ReadAhead)
    : FOptions(Options), FOutput(Output), FForm(FormOf(Options)),
      FJobs(Jobs, FForm, Options.ETagRule, ReadAhead) {}

} // namespace md5b64
