// SPDX-License-Identifier: MIT
#include "md5b64sum/Program.h"

#include "md5b64sum/CheckLines.h"
#include "md5b64sum/Input.h"
#include "md5b64sum/Jobs.h"
#include "md5b64sum/LineForms.h"
#include "md5b64sum/Names.h"
#include "md5b64sum/Options.h"
#include "md5b64sum/Output.h"
#include "platform/internal/OsConsole.h"
#include "platform/internal/OsFiles.h"
#include "platform/internal/OsProcessors.h"

#include <algorithm>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#ifndef MD5B64_VERSION_STRING
#error "MD5B64_VERSION_STRING must be defined by the build"
#endif

namespace md5b64 {

namespace {

constexpr std::string_view HelpText =
    "Usage: md5b64sum [OPTION]... [FILE]...\n"
    "Print or check MD5 (128-bit) checksums in Base64.\n"
    "\n"
    "With no FILE, or when FILE is -, read standard input.\n"
    "  -b, --binary          read in binary mode (only marks the line with '*')\n"
    "  -c, --check           read checksums from the FILEs and check them\n"
    "      --etag=SIZE       print the S3-style ETag of an upload in parts of SIZE bytes\n"
    "                          (K, M or G for KiB, MiB or GiB); with --check, check ETags\n"
    "      --hex             print the digest as 32 hexadecimal digits\n"
    "      --tag             create a BSD-style checksum\n"
    "  -t, --text            read in text mode (default)\n"
    "  -z, --zero            end each output line with NUL, not newline,\n"
    "                          and disable file name escaping\n"
    "  -j, --jobs=N          read N files at once (default: the processors this\n"
    "                          program may use); the output stays in order\n"
    "\n"
    "The following five options are useful only when verifying checksums:\n"
    "      --ignore-missing  don't fail or report status for missing files\n"
    "      --quiet           don't print OK for each successfully verified file\n"
    "      --status          don't output anything, status code shows success\n"
    "      --strict          exit non-zero for improperly formatted checksum lines\n"
    "  -w, --warn            warn about improperly formatted checksum lines\n"
    "\n"
    "      --help        display this help and exit\n"
    "      --version     output version information and exit\n"
    "\n"
    "The sums are computed as described in RFC 1321 and written in Base64 as described\n"
    "in RFC 4648. When checking, the input should be a former output of this program;\n"
    "digests in Base64 and in hexadecimal are both accepted.\n"
    "The default mode is to print a line with: checksum, a space,\n"
    "a character indicating input mode ('*' for binary, ' ' for text\n"
    "or where binary is insignificant), and name for each FILE.\n"
    "\n"
    "Files are always read as bytes: binary and text mode give the same digest.\n";

// More threads than this only cost memory: the work is reading files.
constexpr std::uint64_t MaxJobs = 256;

constexpr std::string_view Usage = "Try 'md5b64sum --help' for more information.";

class TLineSource;

class TSumRun {
public:
  TSumRun(const TSumOptions& Options, TSumOutput& Output, std::size_t Jobs, bool ReadAhead)
      : FOptions(Options), FOutput(Output), FForm(Options.ETagPartSize != 0 ? TSumForm::ETag
                                                  : Options.Hex             ? TSumForm::Hex
                                                                            : TSumForm::Base64),
        FJobs(Jobs, FForm, Options.ETagPartSize, ReadAhead), FLines(Options.ETagPartSize != 0) {}

  void SumFile(const std::string& Name);
  void CheckList(const std::string& ListName);
  /// Runs what is still waiting; false when anything failed.
  bool Finish() {
    FJobs.Drain();
    return FOk;
  }
  /// Whether standard input was named, as a file, a list or a list's line.
  bool UsedStdIn() const noexcept { return FUsedStdIn; }

private:
  // A line of a list, checked; counts go to the list's totals.
  struct TListTotals {
    unsigned long long Malformed = 0;
    unsigned long long Unreadable = 0;
    unsigned long long Mismatched = 0;
    bool AnyWellFormed = false;
    bool AnyMatched = false;
  };
  void WriteSum(const std::string& Name, const TSumResult& Result);
  void CheckLine(const TCheckLine& Line, const TSumResult& Result, TListTotals& Totals);
  void EndList(const std::string& Shown, const TListTotals& Totals);
  /// The next line of a list. When reading it fails, the lines before are checked and
  /// reported first, as they would have been had the list ended there.
  std::optional<std::string> NextLine(TLineSource& Source);
  void WriteCheckResult(const std::string& Name, std::string_view Result);

  const TSumOptions& FOptions;
  TSumOutput& FOutput;
  TSumForm FForm;
  TSumJobs FJobs;
  TCheckLineReader FLines;
  bool FOk = true;
  bool FUsedStdIn = false;
};

void TSumRun::SumFile(const std::string& Name) {
  FUsedStdIn = FUsedStdIn || Name == "-";
  FJobs.Add(Name, [this, Name](const TSumResult& Result) { WriteSum(Name, Result); });
}

void TSumRun::WriteSum(const std::string& Name, const TSumResult& Result) {
  if (Result.Error != 0) {
    ReportError(QuoteName(Name) + ": " + OsErrorText(Result.Error));
    FOk = false;
    return;
  }
  FOutput.Write(FormatSumLine(DigestText(Result.Digest, FForm), Name,
                              {FOptions.Tag, FOptions.Binary.value_or(false), !FOptions.Zero}));
  FOutput.EndLine(FOptions.Zero ? '\0' : '\n');
}

void TSumRun::WriteCheckResult(const std::string& Name, std::string_view Result) {
  FOutput.Write(FormatCheckResultLine(Name, Result));
  FOutput.EndLine('\n');
}

void TSumRun::CheckLine(const TCheckLine& Line, const TSumResult& Result, TListTotals& Totals) {
  if (Result.Error != 0) {
    if (FOptions.IgnoreMissing && !Result.Opened && Result.Error == ENOENT)
      return;
    ReportError(QuoteName(Line.Name) + ": " + OsErrorText(Result.Error));
    ++Totals.Unreadable;
    if (!FOptions.Status)
      WriteCheckResult(Line.Name, "FAILED open or read");
    return;
  }
  const bool Match = Matches(Line.Digest, Result.Digest);
  if (Match)
    Totals.AnyMatched = true;
  else
    ++Totals.Mismatched;
  if (FOptions.Status || (Match && FOptions.Quiet))
    return;
  WriteCheckResult(Line.Name, Match ? "OK" : "FAILED");
}

// Reads the lines of a list; returns false when the list itself could not be read.
class TLineSource {
public:
  explicit TLineSource(TOsInputFile File) : FFile(File), FBuffer(64 * 1024) {}
  // The next line with its line feed removed; nothing at the end or on an error.
  std::optional<std::string> Next() {
    std::string Line;
    for (;;) {
      if (FPos == FFill) {
        if (FError != 0 || FEnd)
          break;
        std::size_t Got = 0;
        FError = OsReadInputFile(FFile, FBuffer.data(), FBuffer.size(), Got);
        FPos = 0;
        FFill = Got;
        if (FError != 0 || Got == 0) {
          FEnd = true;
          break;
        }
      }
      const char* Start = FBuffer.data() + FPos;
      const char* Stop = FBuffer.data() + FFill;
      const char* Feed = std::find(Start, Stop, '\n');
      Line.append(Start, Feed);
      FPos = static_cast<std::size_t>(Feed - FBuffer.data());
      if (Feed != Stop) {
        ++FPos;
        return Line;
      }
    }
    if (Line.empty())
      return std::nullopt;
    return Line;
  }
  int Error() const noexcept { return FError; }

private:
  TOsInputFile FFile;
  std::vector<char> FBuffer;
  std::size_t FPos = 0;
  std::size_t FFill = 0;
  bool FEnd = false;
  int FError = 0;
};

std::optional<std::string> TSumRun::NextLine(TLineSource& Source) {
  try {
    return Source.Next();
  } catch (...) {
    FJobs.Drain();
    throw;
  }
}

std::string Counted(unsigned long long Count, std::string_view One, std::string_view Many) {
  return std::to_string(Count) + " " + std::string(Count == 1 ? One : Many);
}

void TSumRun::CheckList(const std::string& ListName) {
  const bool IsStdIn = ListName == "-";
  FUsedStdIn = FUsedStdIn || IsStdIn;
  const std::string Shown = IsStdIn ? QuoteName("standard input") : QuoteName(ListName);
  TOsInputFile File = OsStdInFile();
  if (IsStdIn) {
    // Files named before may be standard input too: they are read first.
    FJobs.Drain();
  } else if (const int Error = OsOpenInputFile(ListName, File); Error != 0) {
    FJobs.Add([this, Shown, Error] {
      ReportError(Shown + ": " + OsErrorText(Error));
      FOk = false;
    });
    return;
  }
  // The lines' steps add to the totals in their turn; the list's last step reports them.
  auto Totals = std::make_shared<TListTotals>();
  TLineSource Source(File);
  unsigned long long LineNumber = 0;
  while (std::optional<std::string> Line = NextLine(Source)) {
    ++LineNumber;
    if (!Line->empty() && (*Line)[0] == '#')
      continue;
    if (!Line->empty() && Line->back() == '\r')
      Line->pop_back();
    if (Line->empty())
      continue;
    std::optional<TCheckLine> Parsed = FLines.Read(std::move(*Line));
    // A list read from standard input cannot name standard input again.
    if (!Parsed || (IsStdIn && Parsed->Name == "-")) {
      ++Totals->Malformed;
      if (FOptions.Warn)
        FJobs.Add([Shown, LineNumber] {
          ReportError(Shown + ": " + std::to_string(LineNumber) +
                      ": improperly formatted MD5 checksum line");
        });
      continue;
    }
    Totals->AnyWellFormed = true;
    FUsedStdIn = FUsedStdIn || Parsed->Name == "-";
    // Shared, not copied: a name may be very long.
    auto Checked = std::make_shared<const TCheckLine>(std::move(*Parsed));
    FJobs.Add(Checked->Name, [this, Totals, Checked](const TSumResult& Result) {
      CheckLine(*Checked, Result, *Totals);
    });
  }
  const int ReadError = Source.Error();
  OsCloseInputFile(File);
  FJobs.Add([this, Shown, Totals, ReadError] {
    if (ReadError != 0) {
      ReportError(Shown + ": " + OsErrorText(ReadError));
      FOk = false;
      return;
    }
    EndList(Shown, *Totals);
  });
}

void TSumRun::EndList(const std::string& Shown, const TListTotals& Totals) {
  if (!Totals.AnyWellFormed) {
    ReportError(Shown + ": no properly formatted checksum lines found");
    FOk = false;
    return;
  }
  if (!FOptions.Status) {
    if (Totals.Malformed != 0)
      ReportError("WARNING: " + Counted(Totals.Malformed, "line is improperly formatted",
                                        "lines are improperly formatted"));
    if (Totals.Unreadable != 0)
      ReportError("WARNING: " + Counted(Totals.Unreadable, "listed file could not be read",
                                        "listed files could not be read"));
    if (Totals.Mismatched != 0)
      ReportError("WARNING: " + Counted(Totals.Mismatched, "computed checksum did NOT match",
                                        "computed checksums did NOT match"));
    if (FOptions.IgnoreMissing && !Totals.AnyMatched)
      ReportError(Shown + ": no file was verified");
  }
  if (Totals.Mismatched != 0 || Totals.Unreadable != 0 ||
      (FOptions.Strict && Totals.Malformed != 0) || (FOptions.IgnoreMissing && !Totals.AnyMatched))
    FOk = false;
}

} // namespace

namespace {

// The program's run after the options, on its output. Returns false when anything failed;
// UsedStdIn tells whether standard input was named.
bool RunSumOn(const std::vector<std::string>& Args, TSumOutput& Output, bool& UsedStdIn) {
  TSumOptions Options;
  try {
    Options = ParseSumOptions(Args);
  } catch (const ESumUsageError& Error) {
    ReportError(Error.what());
    const std::string Hint = std::string(Usage) + "\n";
    static_cast<void>(OsWriteStdErr(Hint.data(), Hint.size()));
    return false;
  }
  if (Options.Help || Options.Version) {
    const std::string_view Text =
        Options.Help ? HelpText : "md5b64sum (md5b64) " MD5B64_VERSION_STRING "\n";
    Output.Write(Text.substr(0, Text.size() - 1));
    Output.EndLine('\n');
    return true;
  }

  const std::size_t Processors = Options.Jobs != 1 ? OsUsableProcessors() : 1;
  std::size_t Jobs = Options.Jobs != 0
                         ? static_cast<std::size_t>(std::min<std::uint64_t>(Options.Jobs, MaxJobs))
                         : Processors;
  // One file is read as one stream, straight into its digest; a list may name many.
  if (!Options.Check && Options.Files.size() <= 1)
    Jobs = 1;
  // A stream digested on this thread (one file, standard input) is read on a second one
  // meanwhile, past its first 16 MiB, unless one thread was asked for or only one processor
  // would run both.
  TSumRun Run(Options, Output, Jobs, Processors >= 2);
  std::vector<std::string> Files = Options.Files;
  if (Files.empty())
    Files.emplace_back("-");
  for (const std::string& Name : Files) {
    if (Options.Check)
      Run.CheckList(Name);
    else
      Run.SumFile(Name);
  }
  const bool Ok = Run.Finish();
  UsedStdIn = Run.UsedStdIn();
  return Ok;
}

} // namespace

int RunSum(const std::vector<std::string>& Args) {
  const bool StdInClosed = OsHoldStdio();
  OsUseBinaryStdio();
  // Every failure ends here, on whichever thread it happened: the lines complete so far go
  // out, then the message.
  std::optional<TSumOutput> Output;
  bool Ok = false;
  bool UsedStdIn = false;
  try {
    Output.emplace();
    Ok = RunSumOn(Args, *Output, UsedStdIn);
  } catch (const std::bad_alloc&) {
    ReportError("memory exhausted");
  } catch (const std::exception& Error) {
    ReportError(Error.what());
  } catch (...) {
    ReportError("unexpected failure");
  }
  if (!Output)
    return 1;
  // As md5sum does before it closes its output, when it tried a standard input that was
  // closed.
  if (StdInClosed && UsedStdIn) {
    ReportError("standard input: Bad file descriptor");
    Ok = false;
  }
  if (const int Error = Output->Close(); Error != 0) {
    try {
      ReportError("write error: " + OsErrorText(Error));
    } catch (...) {
      ReportError("write error");
    }
    return 1;
  }
  return Ok ? 0 : 1;
}

} // namespace md5b64
