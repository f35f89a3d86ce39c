// SPDX-License-Identifier: MIT
// A list's lines read, checked in their turn, and its totals reported.
#include "md5b64sum/ListChecks.h"

#include "md5b64sum/LineForms.h"
#include "md5b64sum/LineSource.h"
#include "md5b64sum/Names.h"
#include "platform/internal/OsFiles.h"

#include <cerrno>
#include <memory>
#include <utility>

namespace md5b64 {

namespace {

// Gives the count followed by the word form that fits it, so 1 gives "1 line is improperly
// formatted", while 0 or 3 take the plural form.
std::string Counted(unsigned long long Count, std::string_view One, std::string_view Many) {
  return std::to_string(Count) + " " + std::string(Count == 1 ? One : Many);
}

} // namespace

// Goes through FormatCheckResultLine, so a name holding a line feed comes out escaped behind the
// mark and the result stays on one output line.
void TListChecks::WriteCheckResult(const std::string& Name, std::string_view Result) {
  FRun.Output().WriteLine(FormatCheckResultLine(Name, Result), '\n');
}

// Runs as a step on the calling thread in list order, which lets it update Totals without a lock.
// With IgnoreMissing, only a file that was never opened because it does not exist is skipped and
// left uncounted; a failed read of an opened file still counts as unreadable.
void TListChecks::CheckLine(const TCheckLine& Line, const TSumResult& Result, TListTotals& Totals) {
  if (Result.Error != 0) {
    if (FRun.Options().IgnoreMissing && !Result.Opened && Result.Error == ENOENT)
      return;
    ReportError(ShowName(Line.Name), OsErrorText(Result.Error));
    ++Totals.Unreadable;
    if (!FRun.Options().Status)
      WriteCheckResult(Line.Name, "FAILED open or read");
    return;
  }
  const bool Match = Matches(Line.Digest, Result.Digest);
  if (Match)
    Totals.AnyMatched = true;
  else
    ++Totals.Mismatched;
  // Only a multipart digest whose part size was searched for (no ETag rule given) gets this note;
  // PartSize is the size the search settled on.
  if (Match && FRun.Options().Warn && !FRun.Options().ETag && Line.Digest.Parts > 1)
    ReportError(ShowName(Line.Name),
                std::string(Line.Algorithm == TSumAlgorithm::MD5 ? "ETag" : "composite checksum") +
                    " of parts of " + std::to_string(Result.PartSize) + " bytes");
  // Status writes no result lines at all; Quiet drops only the OK ones.
  if (FRun.Options().Status || (Match && FRun.Options().Quiet))
    return;
  WriteCheckResult(Line.Name, Match ? "OK" : "FAILED");
}

// When reading the list throws, the steps of the lines already read run first, so their output
// comes out before the failure goes on.
std::optional<std::string> TListChecks::NextLine(TLineSource& Source) {
  try {
    return Source.Next();
  } catch (...) {
    FRun.Jobs().Drain();
    throw;
  }
}

// An open failure is added as a step rather than reported at once, so its message comes out after
// the results of everything named before it.
void TListChecks::CheckList(const std::string& ListName) {
  const bool IsStdIn = ListName == "-";
  FRun.NoteName(ListName);
  const std::string Shown = IsStdIn ? ShowName("standard input") : ShowName(ListName);
  TOsInputFile File = OsStdInFile();
  if (IsStdIn) {
    // Files named before may be standard input too: they are read first.
    FRun.Jobs().Drain();
  } else if (const int Error = OsOpenInputFile(ListName, File); Error != 0) {
    FRun.Jobs().Add([this, Shown, Error] {
      ReportError(Shown + ": " + OsErrorText(Error));
      FRun.Fail();
    });
    return;
  }
  // The lines' steps add to the totals in their turn; the list's last step reports them.
  auto Totals = std::make_shared<TListTotals>();
  TLineSource Source(File);
  unsigned long long LineNumber = 0;
  // Every line is counted, comments and blank ones included, so a warning gives the list's own
  // line number.
  while (std::optional<std::string> Line = NextLine(Source)) {
    ++LineNumber;
    if (!Line->empty() && (*Line)[0] == '#')
      continue;
    // Drops the carriage return of a line ending in CR LF; a line holding only "\r" is then
    // skipped as blank.
    if (!Line->empty() && Line->back() == '\r')
      Line->pop_back();
    if (Line->empty())
      continue;
    std::optional<TCheckLine> Parsed = FLines.Read(std::move(*Line));
    // A list read from standard input cannot name standard input again.
    if (!Parsed || (IsStdIn && Parsed->Name == "-")) {
      ++Totals->Malformed;
      if (FRun.Options().Warn)
        FRun.Jobs().Add([this, Shown, LineNumber] {
          ReportError(Shown + ": " + std::to_string(LineNumber) + ": improperly formatted " +
                      std::string(AlgorithmName(FRun.Options().Algorithm)) + " checksum line");
        });
      continue;
    }
    Totals->AnyWellFormed = true;
    FRun.NoteName(Parsed->Name);
    // Shared, not copied: a name may be very long.
    auto Checked = std::make_shared<const TCheckLine>(std::move(*Parsed));
    // Shares ownership with Checked, so the whole parsed line stays alive for as long as a worker
    // holds the name.
    std::shared_ptr<const std::string> Name(Checked, &Checked->Name);
    auto Step = [this, Totals, Checked](const TSumResult& Result) {
      CheckLine(*Checked, Result, *Totals);
    };
    // An ETag or a composite with parts and no rule given: its part size is searched for.
    if (!FRun.Options().ETag && Checked->Digest.Parts != 0)
      FRun.Jobs().AddSearch(Name, Checked->Algorithm, Checked->Digest, Step);
    else
      FRun.Jobs().Add(std::move(Name), Checked->Algorithm, std::move(Step));
  }
  // The read error and the UTF-16 flag are taken before the close and carried into the last step,
  // so they are reported after every line's result.
  const int ReadError = Source.Error();
  const bool Utf16 = Source.Utf16();
  OsCloseInputFile(File);
  FRun.Jobs().Add([this, Shown, Totals, ReadError, Utf16] {
    if (Utf16) {
      ReportError(Shown + ": a UTF-16 list (it opens with a byte-order mark); save it as UTF-8");
      FRun.Fail();
      return;
    }
    if (ReadError != 0) {
      ReportError(Shown + ": " + OsErrorText(ReadError));
      FRun.Fail();
      return;
    }
    EndList(Shown, *Totals);
  });
}

// A list with no well-formed line fails even under Status. Otherwise the warnings are written only
// without Status, and any mismatch or unreadable file fails the run; for example, two mismatches
// give "WARNING: 2 computed checksums did NOT match" and then Fail.
void TListChecks::EndList(const std::string& Shown, const TListTotals& Totals) {
  if (!Totals.AnyWellFormed) {
    ReportError(Shown + ": no properly formatted checksum lines found");
    FRun.Fail();
    return;
  }
  if (!FRun.Options().Status) {
    if (Totals.Malformed != 0)
      ReportError("WARNING: " + Counted(Totals.Malformed, "line is improperly formatted",
                                        "lines are improperly formatted"));
    if (Totals.Unreadable != 0)
      ReportError("WARNING: " + Counted(Totals.Unreadable, "listed file could not be read",
                                        "listed files could not be read"));
    if (Totals.Mismatched != 0)
      ReportError("WARNING: " + Counted(Totals.Mismatched, "computed checksum did NOT match",
                                        "computed checksums did NOT match"));
    // With IgnoreMissing, a list whose files were all missing still fails, since nothing in it was
    // verified.
    if (FRun.Options().IgnoreMissing && !Totals.AnyMatched)
      ReportError(Shown + ": no file was verified");
  }
  if (Totals.Mismatched != 0 || Totals.Unreadable != 0 ||
      (FRun.Options().Strict && Totals.Malformed != 0) ||
      (FRun.Options().IgnoreMissing && !Totals.AnyMatched))
    FRun.Fail();
}

} // namespace md5b64
