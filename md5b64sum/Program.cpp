// SPDX-License-Identifier: MIT
// md5b64sum's flow: the options, the files or lists, and the handler every failure ends in.
#include "md5b64sum/Program.h"

#include "md5b64sum/FileSums.h"
#include "md5b64sum/HelpText.h"
#include "md5b64sum/ListChecks.h"
#include "md5b64sum/Options.h"
#include "md5b64sum/Output.h"
#include "md5b64sum/Run.h"
#include "platform/internal/OsConsole.h"
#include "platform/internal/OsFiles.h"
#include "platform/internal/OsProcessors.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>

#ifndef MD5B64_VERSION_STRING
#error "MD5B64_VERSION_STRING must be defined by the build"
#endif

namespace md5b64 {

namespace {

// More threads than this only cost memory: the work is reading files.
constexpr std::uint64_t MaxJobs = 256;

// The program's run after the options, on its output. Returns false when anything failed;
// UsedStdIn tells whether standard input was named.
bool RunSumOn(const std::vector<std::string>& Args, TSumOutput& Output, bool& UsedStdIn) {
  TSumOptions Options;
  try {
    Options = ParseSumOptions(Args);
  } catch (const ESumUsageError& Error) {
    ReportError(Error.what());
    const std::string Hint = std::string(SumUsageHint) + "\n";
    static_cast<void>(OsWriteStdErr(Hint.data(), Hint.size()));
    return false;
  }
  if (Options.Help || Options.Version) {
    const std::string_view Text =
        Options.Help ? SumHelpText : "md5b64sum (md5b64) " MD5B64_VERSION_STRING "\n";
    Output.Write(Text.substr(0, Text.size() - 1));
    Output.EndLine('\n');
    return true;
  }

  const std::size_t Processors = Options.Jobs != 1 ? OsUsableProcessors() : 1;
  std::size_t Jobs = Options.Jobs != 0
                         ? static_cast<std::size_t>(std::min<std::uint64_t>(Options.Jobs, MaxJobs))
                         : Processors;
  // One file is read as one stream, straight into its digest, a large file's CRC in pieces on
  // the threads asked for; a list may name many.
  const std::size_t PieceThreads = Jobs;
  if (!Options.Check && Options.Files.size() <= 1)
    Jobs = 1;
  // A stream digested on this thread (one file, standard input) is read on a second one
  // meanwhile, past its first 16 MiB, unless one thread was asked for or only one processor
  // would run both.
  TSumRun Run(Options, Output, Jobs, Processors >= 2, PieceThreads);
  // Told also when the run fails midway: the handler adds the closed standard input's line.
  struct TTellUsedStdIn {
    const TSumRun& Run;
    bool& UsedStdIn;
    ~TTellUsedStdIn() { UsedStdIn = Run.UsedStdIn(); }
  } TellUsedStdIn{Run, UsedStdIn};
  TListChecks Checks(Run);
  std::vector<std::string> Files = Options.Files;
  if (Files.empty())
    Files.emplace_back("-");
  for (const std::string& Name : Files) {
    if (Options.Check)
      Checks.CheckList(Name);
    else
      SumFile(Run, Name);
  }
  return Run.Finish();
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
      ReportError("write error: " + OsOutputErrorText(Error));
    } catch (...) {
      ReportError("write error");
    }
    return 1;
  }
  return Ok ? 0 : 1;
}

} // namespace md5b64
