// SPDX-License-Identifier: MIT
// Each file's line, or the error that reading it gave, in its turn.
#include "md5b64sum/FileSums.h"

#include "md5b64sum/LineForms.h"
#include "md5b64sum/Names.h"
#include "platform/internal/OsFiles.h"

namespace md5b64 {

namespace {

void WriteSum(TSumRun& Run, const std::string& Name, const TSumResult& Result) {
  if (Result.Error != 0) {
    ReportError(QuoteName(Name), OsErrorText(Result.Error));
    Run.Fail();
    return;
  }
  const TSumOptions& Options = Run.Options();
  Run.Output().WriteLine(FormatSumLine(DigestText(Result.Digest, Run.Form()), Name,
                                       {Options.Tag, Options.Binary.value_or(false), !Options.Zero,
                                        Run.Form() == TSumForm::ETag}),
                         Options.Zero ? '\0' : '\n');
  if (Run.Form() == TSumForm::ETag &&
      BreaksStoreLimits(TETagPlan{Result.PartSize, Result.Digest.Parts}))
    ReportError("WARNING: " + QuoteName(Name) + ": " + std::to_string(Result.Digest.Parts) +
                " parts of " + std::to_string(Result.PartSize) + " bytes: a store takes at most " +
                std::to_string(StoreMostParts) + " parts, each of at least 5 MiB but the last");
}

} // namespace

void SumFile(TSumRun& Run, const std::string& Name) {
  Run.NoteName(Name);
  Run.Jobs().Add(Name, [&Run, Name](const TSumResult& Result) { WriteSum(Run, Name, Result); });
}

} // namespace md5b64
