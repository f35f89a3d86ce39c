// SPDX-License-Identifier: MIT
// md5b64sum --check: each list's lines checked against their files, and its totals.
#ifndef MD5B64_MD5B64SUM_LISTCHECKS_H
#define MD5B64_MD5B64SUM_LISTCHECKS_H

#include "md5b64sum/CheckLines.h"
#include "md5b64sum/Run.h"

#include <optional>
#include <string>
#include <string_view>

namespace md5b64 {

class TLineSource;

/// Checks the lists of one run. One line reader serves them all (see TCheckLineReader).
class TListChecks {
public:
  explicit TListChecks(TSumRun& Run)
      : FRun(Run), FLines(Run.Form() == TSumForm::ETag, Run.Options().Algorithm) {}

  /// Adds to the run the check of each line of the list ListName ("-": standard input), and
  /// the list's totals after them.
  void CheckList(const std::string& ListName);

private:
  // What the lines of a list came to.
  struct TListTotals {
    unsigned long long Malformed = 0;
    unsigned long long Unreadable = 0;
    unsigned long long Mismatched = 0;
    bool AnyWellFormed = false;
    bool AnyMatched = false;
  };
  void CheckLine(const TCheckLine& Line, const TSumResult& Result, TListTotals& Totals);
  void EndList(const std::string& Shown, const TListTotals& Totals);
  /// The next line of a list. When reading it fails, the lines before are checked and
  /// reported first, as they would have been had the list ended there.
  std::optional<std::string> NextLine(TLineSource& Source);
  void WriteCheckResult(const std::string& Name, std::string_view Result);

  TSumRun& FRun;
  TCheckLineReader FLines;
};

} // namespace md5b64

#endif
