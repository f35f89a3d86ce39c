// SPDX-License-Identifier: MIT
// md5b64sum from outside when things fail around it: memory running out, standard output
// failing at its close or closed from the start, several processes on one pipe, a log of
// both outputs, few descriptors. Expected values come from GNU md5sum 9.1 run on the same
// files (with --hex, or on lists of hexadecimal digests, where md5b64sum writes the same) and
// from Python's hashlib.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

using test::TRunResult;
using test::TStdOutTarget;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// md5sum's words with md5b64sum's name.
std::string Renamed(std::string Text) {
  for (std::size_t At = 0; (At = Text.find("md5sum:", At)) != std::string::npos;)
    Text.replace(At, 7, "md5b64sum:");
  return Text;
}

bool HasStrace() {
  return ::access("/usr/bin/strace", X_OK) == 0;
}

class SumFailureTest : public test::TSumProgramFixture {
protected:
  // Files Name0..Name(Count-1) of a few bytes each, different in each.
  std::vector<std::string> Files(const std::string& Prefix, std::size_t Count) const {
    std::vector<std::string> Names;
    for (std::size_t Index = 0; Index < Count; ++Index) {
      Names.push_back(Prefix + std::to_string(Index));
      Write(Names.back(), std::string(Index % 7, 'x') + std::to_string(Index * 31));
    }
    return Names;
  }
};

// Whether Part is Whole up to the end of one of its lines.
bool IsLinePrefix(const std::string& Part, const std::string& Whole) {
  return Whole.compare(0, Part.size(), Part) == 0 && (Part.empty() || Part.back() == '\n');
}

TEST_F(SumFailureTest, RunningOutOfMemoryAnywhereEndsInAMessageAndStatusOne) {
  for (const std::string& Name : Files("f", 6))
    static_cast<void>(Name);
  Write("big", std::string(17 << 20, 'b')); // read ahead on a second thread past 16 MiB
  ASSERT_EQ(Shell("md5sum f0 f1 f2 > good.md5 && md5sum f3 > bad.md5 && "
                  "echo '00000000000000000000000000000000  f4' >> bad.md5")
                .ExitStatus,
            0);
  ASSERT_EQ(
      Shell("printf '%s\\n' 'd41d8cd98f00b204e9800998ecf8427e  gone' bad >> bad.md5").ExitStatus,
      0);
  // Each run as md5sum runs it, and what md5b64sum adds (threads; --hex where its digests
  // would be Base64).
  const struct {
    const char* Run;
    const char* Own;
  } Runs[] = {
      {"f0 f1 gone f2", "--hex"},
      {"f0 f1 f2 f3 f4 f5", "--hex -j1"},
      {"f0 f1 gone f2 f3 f4 f5", "--hex -j2"},
      {"- < big", "--hex"},
      {"-c good.md5 bad.md5", ""},
      {"-w -c good.md5 bad.md5", "-j2"},
  };
  for (const auto& [Run, Own] : Runs) {
    SCOPED_TRACE(std::string(Run) + " " + Own);
    const TRunResult Expected = Shell(std::string("md5sum ") + Run);
    const std::string Options = std::string(Own) + " ";
    const TRunResult Counted =
        Shell("MD5B64SUM_COUNT_TO=count \"$F\" " + Options + Run + "; cat count >&2");
    ASSERT_EQ(Counted.StdOut, Expected.StdOut);
    const std::string ExpectedErr = Renamed(Expected.StdErr);
    ASSERT_EQ(Counted.StdErr.compare(0, ExpectedErr.size(), ExpectedErr), 0) << Counted.StdErr;
    const unsigned long Total = std::stoul(Counted.StdErr.substr(ExpectedErr.size()));
    ASSERT_GT(Total, 0u);
    unsigned long Failed = 0;
    for (unsigned long At = 1; At <= Total + 1; ++At) {
      for (const bool Stays : {false, true}) {
        SCOPED_TRACE("allocation " + std::to_string(At) + (Stays ? " and on" : ""));
        const TRunResult Faulty =
            Shell("MD5B64SUM_FAIL_ALLOCATION=" + std::to_string(At) +
                  (Stays ? " MD5B64SUM_FAIL_FROM_THEN=1" : "") + " exec \"$F\" " + Options + Run);
        ASSERT_NE(Faulty.ExitStatus, -1) << "signal " << Faulty.Signal << "\n" << Faulty.StdErr;
        const std::string Message = "md5b64sum: memory exhausted\n";
        if (Faulty.StdErr.size() >= Message.size() &&
            Faulty.StdErr.compare(Faulty.StdErr.size() - Message.size(), Message.size(), Message) ==
                0) {
          ++Failed;
          EXPECT_EQ(Faulty.ExitStatus, 1);
          // What was written before is kept, by whole lines, and so are the messages.
          EXPECT_TRUE(IsLinePrefix(Faulty.StdOut, Expected.StdOut)) << Faulty.StdOut;
          EXPECT_TRUE(IsLinePrefix(Faulty.StdErr.substr(0, Faulty.StdErr.size() - Message.size()),
                                   ExpectedErr))
              << Faulty.StdErr;
        } else {
          // The failure was one the program could go on after: then all is as md5sum has it.
          EXPECT_EQ(Faulty.StdOut, Expected.StdOut);
          EXPECT_EQ(Faulty.StdErr, ExpectedErr);
          EXPECT_EQ(Faulty.ExitStatus, Expected.ExitStatus);
        }
      }
    }
    // Most failures end the run: the faults were injected where the program allocates.
    EXPECT_GE(Failed, Total) << "of " << Total;
  }
}

// md5sum ends every run that tried a closed standard input with "standard input: Bad file
// descriptor", after every other message; a run that runs out of memory once it has named
// standard input ends so too, after "memory exhausted".
TEST_F(SumFailureTest, RunningOutOfMemoryAfterAClosedStandardInputStillEndsWithItsLine) {
  static_cast<void>(Files("f", 3));
  for (const char* Run : {"- f0 f1 f2", "f0 - f1 f2", "-c - good.md5"}) {
    SCOPED_TRACE(Run);
    ASSERT_EQ(Shell("md5sum f0 f1 f2 > good.md5").ExitStatus, 0);
    const TRunResult Expected = Shell(std::string("md5sum ") + Run + " <&-");
    const std::string StdInLine = "md5b64sum: standard input: Bad file descriptor\n";
    // Where md5sum says a list could not be read, md5b64sum gives the reason (as
    // sum_vs_md5sum.py allows).
    const std::string ExpectedErr =
        std::regex_replace(Renamed(Expected.StdErr), std::regex("'standard input': read error"),
                           "'standard input': Bad file descriptor");
    ASSERT_GE(ExpectedErr.size(), StdInLine.size());
    ASSERT_EQ(ExpectedErr.substr(ExpectedErr.size() - StdInLine.size()), StdInLine);
    const TRunResult Counted = Shell(std::string("MD5B64SUM_COUNT_TO=count \"$F\" --hex -j1 ") +
                                     Run + " <&-; cat count >&2");
    ASSERT_EQ(Counted.StdOut, Expected.StdOut);
    ASSERT_EQ(Counted.StdErr.compare(0, ExpectedErr.size(), ExpectedErr), 0) << Counted.StdErr;
    const unsigned long Total = std::stoul(Counted.StdErr.substr(ExpectedErr.size()));
    const std::string Exhausted = "md5b64sum: memory exhausted\n";
    unsigned long WithLine = 0;
    for (unsigned long At = 1; At <= Total; ++At) {
      SCOPED_TRACE("allocation " + std::to_string(At));
      const TRunResult Faulty = Shell("MD5B64SUM_FAIL_ALLOCATION=" + std::to_string(At) +
                                      " exec \"$F\" --hex -j1 " + Run + " <&-");
      ASSERT_NE(Faulty.ExitStatus, -1) << "signal " << Faulty.Signal << "\n" << Faulty.StdErr;
      EXPECT_EQ(Faulty.ExitStatus, 1);
      const std::string& Err = Faulty.StdErr;
      const std::size_t Failed = Err.find(Exhausted);
      if (Failed == std::string::npos) {
        EXPECT_EQ(Err, ExpectedErr);
        continue;
      }
      // Once the run has come to "-", the line follows the failure, and nothing else does.
      const std::string After = Err.substr(Failed + Exhausted.size());
      const bool TriedStdIn =
          Err.substr(0, Failed).find("Bad file descriptor") != std::string::npos;
      if (TriedStdIn || !After.empty()) {
        EXPECT_EQ(After, StdInLine) << Err;
        ++WithLine;
      }
    }
    // Most allocations come after "-" in these runs.
    EXPECT_GT(WithLine, 0U);
  }
}

TEST_F(SumFailureTest, AnAddressSpaceLimitEndsInAMessageAndStatusOne) {
  if (Sanitized)
    GTEST_SKIP() << "a sanitizer's own memory does not fit under an address space limit";
  // A list line longer than the memory left, after a line that is checked.
  ASSERT_EQ(Shell("printf abc > a && md5sum a > list && "
                  "head -c 100000000 /dev/zero | tr '\\0' x >> list")
                .ExitStatus,
            0);
  const TRunResult Run = Shell("ulimit -v 60000 && exec \"$S\" -c list");
  EXPECT_EQ(Run.StdOut, "a: OK\n");
  EXPECT_EQ(Run.StdErr, "md5b64sum: memory exhausted\n");
  EXPECT_EQ(Run.ExitStatus, 1);
}

TEST_F(SumFailureTest, AFailingCloseOfStandardOutputIsAWriteErrorAsInMd5sum) {
  if (!HasStrace())
    GTEST_SKIP() << "strace is not installed";
  Write("a", "abc");
  ASSERT_EQ(Shell("md5sum a > list").ExitStatus, 0);
  for (const std::string Args : {"a", "-c list"}) {
    SCOPED_TRACE(Args);
    // Every close of the output file fails, as on a file system that reports a write error
    // late. strace picks the calls by the file a descriptor names, so neither the threads
    // nor the closes a sanitizer's runtime makes can move the fault elsewhere.
    const std::string Inject =
        "strace -f -qq -o closes -P \"$PWD/out\" -e trace=close -e inject=close:error=EIO "
        "\"$P\" " +
        Args +
        " $Extra > out; status=$?; cat out; grep -q 'close(1) .*INJECTED' closes || exit 98; "
        "exit $status";
    const TRunResult Expected = Shell("P=md5sum Extra=; " + Inject, {}, TStdOutTarget::File);
    // A leak checker cannot run under ptrace: it is left out of the traced run.
    const TRunResult Run = Shell(
        "P=\"$S\" Extra=--hex; export ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"; " + Inject,
        {}, TStdOutTarget::File);
    ASSERT_EQ(Expected.StdErr, "md5sum: write error: Input/output error\n");
    EXPECT_EQ(Run.StdOut, Expected.StdOut);
    EXPECT_EQ(Run.StdErr, Renamed(Expected.StdErr));
    EXPECT_EQ(Run.ExitStatus, 1);
  }
}

TEST_F(SumFailureTest, AClosedStandardOutputFailsOnlyWhenSomethingIsWritten) {
  Write("a", "abc");
  ASSERT_EQ(Shell("md5sum a > good && echo '00000000000000000000000000000000  a' > bad").ExitStatus,
            0);
  for (const char* Args : {"--status -c good", "--quiet -c good", "-c good", "--status -c bad",
                           "--quiet -c bad", "a", "--help", "--version"}) {
    SCOPED_TRACE(Args);
    const TRunResult Expected = Shell(std::string("md5sum ") + Args, {}, TStdOutTarget::Closed);
    const TRunResult Run = Shell(std::string("exec \"$S\" ") + Args, {}, TStdOutTarget::Closed);
    EXPECT_EQ(Run.StdErr, Renamed(Expected.StdErr));
    EXPECT_EQ(Run.ExitStatus, Expected.ExitStatus);
  }
}

TEST_F(SumFailureTest, ProcessesSharingAPipeNeverMixTheirLines) {
  // Two listings of more than 64 KiB each, one in hexadecimal and one in Base64, so that a
  // line cut by the other process's is seen.
  for (std::size_t Index = 0; Index < 3000; ++Index)
    Write("a-file-with-a-rather-long-name-" + std::to_string(100000 + Index),
          std::to_string(Index));
  // Named by a pattern: the names written out would be longer than one argument may be.
  const std::string Args = " a-file-with-a-rather-long-name-*";
  const TRunResult Hex = Shell("md5sum" + Args);
  const TRunResult Base64 =
      Shell("python3 -c 'import base64, hashlib, sys\n"
            "for n in sys.argv[1:]: print(base64.b64encode(hashlib.md5(open(n, \"rb\").read())"
            ".digest()).decode() + \"  \" + n)'" +
            Args);
  ASSERT_EQ(Hex.ExitStatus, 0);
  ASSERT_EQ(Base64.ExitStatus, 0);
  ASSERT_GT(Hex.StdOut.size(), 64u * 1024);
  ASSERT_GT(Base64.StdOut.size(), 64u * 1024);
  std::multiset<std::string> Expected;
  for (const std::string* Out : {&Hex.StdOut, &Base64.StdOut})
    for (std::size_t At = 0; At < Out->size();) {
      const std::size_t End = Out->find('\n', At) + 1;
      Expected.insert(Out->substr(At, End - At));
      At = End;
    }
  // A reader that takes little at a time keeps the pipe full, so that the writers wait for
  // room in the middle of their writes, where the other's may come in.
  const std::string SlowReader = "python3 -c 'import sys\n"
                                 "while True:\n"
                                 "    b = sys.stdin.buffer.read1(1000)\n"
                                 "    if not b: break\n"
                                 "    sys.stdout.buffer.write(b)'";
  for (int Round = 0; Round < 5; ++Round) {
    SCOPED_TRACE(Round);
    const TRunResult Run =
        Shell("{ \"$S\" --hex" + Args + " & \"$S\"" + Args + " & wait; } | " + SlowReader);
    ASSERT_EQ(Run.StdErr, "");
    std::multiset<std::string> Lines;
    for (std::size_t At = 0; At < Run.StdOut.size();) {
      std::size_t End = Run.StdOut.find('\n', At);
      End = End == std::string::npos ? Run.StdOut.size() : End + 1;
      Lines.insert(Run.StdOut.substr(At, End - At));
      At = End;
    }
    EXPECT_TRUE(Lines == Expected) << Lines.size() << " lines of " << Expected.size();
  }
}

TEST_F(SumFailureTest, ALogOfBothOutputsKeepsMd5sumsOrder) {
  Write("a", "abc");
  Write("b", "b");
  ASSERT_EQ(Shell("md5sum a b > list && echo '00000000000000000000000000000000  b' >> list && "
                  "echo 'd41d8cd98f00b204e9800998ecf8427e  gone' >> list && echo junk >> list && "
                  "md5sum a > good")
                .ExitStatus,
            0);
  const struct {
    const char* Args;
    const char* Hex; // what md5b64sum needs to write md5sum's digests
  } Cases[] = {
      {"a gone b a", "--hex "},
      {"-c list good", ""},
      {"-w -c list", ""},
      {"-c --quiet list good list", ""},
  };
  for (const auto& Case : Cases) {
    for (const TStdOutTarget Target : {TStdOutTarget::File, TStdOutTarget::Pipe}) {
      SCOPED_TRACE(Case.Args);
      const TRunResult Expected = Shell(std::string("md5sum ") + Case.Args + " 2>&1", {}, Target);
      const TRunResult Run =
          Shell(std::string("exec \"$S\" ") + Case.Hex + Case.Args + " 2>&1", {}, Target);
      EXPECT_EQ(Run.StdOut, Renamed(Expected.StdOut));
      EXPECT_EQ(Run.ExitStatus, Expected.ExitStatus);
    }
  }
}

TEST_F(SumFailureTest, FewDescriptorsStillReadEveryFile) {
  const std::vector<std::string> Names = Files("f", 200);
  std::string Args;
  for (const std::string& Name : Names)
    Args += " " + Name;
  ASSERT_EQ(Shell("md5sum" + Args + " > list").ExitStatus, 0);
  const TRunResult Expected = Shell("md5sum" + Args);
  const TRunResult Checked = Shell("md5sum -c list");
  ASSERT_EQ(Expected.ExitStatus, 0);
  for (const char* Jobs : {"", "-j1 ", "-j2 ", "-j 64 "}) {
    for (const char* Limit : {"24", "12"}) {
      SCOPED_TRACE(std::string(Jobs) + "ulimit -n " + Limit);
      const TRunResult Run =
          Shell(std::string("ulimit -n ") + Limit + " && exec \"$S\" --hex " + Jobs + Args);
      EXPECT_EQ(Run.StdOut, Expected.StdOut);
      EXPECT_EQ(Run.StdErr, "");
      EXPECT_EQ(Run.ExitStatus, 0);
      const TRunResult Check =
          Shell(std::string("ulimit -n ") + Limit + " && exec \"$S\" " + Jobs + "-c list");
      EXPECT_EQ(Check.StdOut, Checked.StdOut);
      EXPECT_EQ(Check.StdErr, "");
      EXPECT_EQ(Check.ExitStatus, 0);
    }
  }
}

} // namespace
} // namespace md5b64
