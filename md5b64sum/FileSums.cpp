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
    ReportError(ShowName(Name), OsErrorText(Result.Error));
    Run.Fail();
    return;
  }
  const TSumOptions& Options = Run.Options();
  Run.Output().WriteLine(FormatSumLine(DigestText(Result.Digest, Run.Form()),
                                       OsBackslashSeparates ? SlashedName(Name) : Name,
                                       {Options.Tag, Options.Binary.value_or(false), !Options.Zero,
                                        Run.Form() == TSumForm::ETag, Options.Algorithm}),
                         Options.Zero ? '\0' : '\n');
  if (Result.Digest.Parts != 0 &&
      BreaksStoreLimits(TETagPlan{Result.PartSize, Result.Digest.Parts})) {
    // Appended in steps: one long chain of + on temporaries draws a false -Wrestrict from g++ 12.
    std::string Warning = "WARNING: ";
    Warning.append(ShowName(Name)).append(": ").append(std::to_string(Result.Digest.Parts));
    Warning.append(" parts of ").append(std::to_string(Result.PartSize));
    Warning.append(" bytes: a store takes at most ").append(std::to_string(StoreMostParts));
    Warning.append(" parts, each of at least 5 MiB but the last");
    ReportError(Warning);
  }
}

} // namespace

void SumFile(TSumRun& Run, const std::string& Name) {
  Run.NoteName(Name);
  Run.Jobs().Add(Name, [&Run, Name](const TSumResult& Result) { WriteSum(Run, Name, Result); });
}

} // namespace md5b64
