// SPDX-License-Identifier: MIT
// md5b64sum from outside: exact bytes on standard output and standard error and the exit
// status, for files, standard input, lists to check and failing outputs. Expected digests
// and ETags are computed by Python's hashlib and base64 on the same files while the tests
// run; the messages are GNU md5sum 9.1's, with the program's name.
#include "ProgramFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

using test::RunProcess;
using test::TRunResult;
using test::TStdOutTarget;

// A name made of a prefix and a number. Appending rather than writing "f" + std::to_string(N)
// keeps g++ 12 at -O3 from a false -Wrestrict alarm on the inlined insert at the front.
std::string Numbered(std::string_view Prefix, std::uint64_t Number) {
  std::string Name(Prefix);
  Name += std::to_string(Number);
  return Name;
}

// Functions the expected values come from.
constexpr const char* PythonPrelude = R"(
import base64, hashlib, sys
def data(name):
    with open(name, 'rb') as f:
        return f.read()
def b64(name):
    return base64.b64encode(hashlib.md5(data(name)).digest()).decode()
def hex(name):
    return hashlib.md5(data(name)).hexdigest()
def etag(name, size):
    d = data(name)
    parts = [d[i:i + size] for i in range(0, len(d), size)]
    if len(parts) <= 1:
        return hashlib.md5(d).hexdigest()
    joined = b''.join(hashlib.md5(p).digest() for p in parts)
    return hashlib.md5(joined).hexdigest() + '-' + str(len(parts))
)";

// A deterministic pattern of every byte value.
std::string Pattern(std::size_t Size) {
  std::string Bytes(Size, '\0');
  std::uint32_t State = 12345;
  for (char& Byte : Bytes) {
    State = State * 1103515245u + 12345u;
    Byte = static_cast<char>(State >> 24);
  }
  return Bytes;
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Lines;
  for (std::size_t Start = 0; Start < Text.size();) {
    const std::size_t End = Text.find('\n', Start);
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End == std::string::npos ? Text.size() : End + 1;
  }
  return Lines;
}

class SumProgramTest : public test::TSumProgramFixture {
protected:
  // Runs Script as Shell does and expects exactly Expected on standard output, ExpectedErr
  // (by default nothing) on standard error, and status 0.
  void ExpectShellGives(const std::string& Script, const std::string& Expected,
                        const std::string& ExpectedErr = "") const {
    SCOPED_TRACE(Script);
    const TRunResult Run = Shell(Script);
    EXPECT_EQ(Run.StdOut, Expected);
    EXPECT_EQ(Run.StdErr, ExpectedErr);
    EXPECT_EQ(Run.ExitStatus, 0);
  }
  // Runs the program in the test's folder with Args.
  TRunResult Sum(const std::vector<std::string>& Args,
                 TStdOutTarget Target = TStdOutTarget::Pipe) const {
    return Shell("exec \"$S\" \"$@\"", Args, Target);
  }
  // The value of the Python expression Expression on the files of the test's folder; the
  // expression finds Args in the list A.
  std::string Python(const std::string& Expression,
                     const std::vector<std::string>& Args = {}) const {
    std::vector<std::string> All = {
        "-c", "cd \"$1\" && shift && exec python3 -c \"$@\"", "sh", FDir,
        std::string(PythonPrelude) + "A = sys.argv[1:]\nsys.stdout.write(" + Expression + ")"};
    All.insert(All.end(), Args.begin(), Args.end());
    const TRunResult Run = RunProcess("/bin/sh", All);
    EXPECT_EQ(Run.ExitStatus, 0) << Run.StdErr;
    return Run.StdOut;
  }
  // One Python start for many files: the digests are computed while the machine is busy.
  std::vector<std::string> Each(const std::string& Function,
                                const std::vector<std::string>& Names) const {
    std::vector<std::string> Values =
        SplitLines(Python("''.join(" + Function + "(n) + '\\n' for n in A)", Names));
    EXPECT_EQ(Values.size(), Names.size());
    Values.resize(Names.size());
    return Values;
  }
  std::string B64(const std::string& Name) const { return Each("b64", {Name})[0]; }
  std::string Hex(const std::string& Name) const { return Each("hex", {Name})[0]; }
};

// Sizes around MD5's 64-byte block, its 56-byte padding limit and the 128 KiB read buffer.
const std::size_t Sizes[] = {0, 1, 3, 55, 56, 63, 64, 65, 131071, 131072, 131073, 1048583};

TEST_F(SumProgramTest, WritesEveryFormForFilesOfEverySize) {
  std::vector<std::string> Names;
  for (const std::size_t Size : Sizes) {
    Names.push_back(Numbered("f", Size));
    Write(Names.back(), Pattern(Size));
  }
  const std::vector<std::string> Base64s = Each("b64", Names);
  const std::vector<std::string> Hexes = Each("hex", Names);
  const struct {
    std::vector<std::string> Options;
    bool UseHex;
    const char* Before; // before the digest
    const char* Middle; // between digest and name (or name and digest when tagged)
    bool Tagged;
    char End;
  } Forms[] = {
      {{}, false, "", "  ", false, '\n'},
      {{"-t"}, false, "", "  ", false, '\n'},
      {{"-b"}, false, "", " *", false, '\n'},
      {{"--hex"}, true, "", "  ", false, '\n'},
      {{"--tag"}, false, "MD5 (", ") = ", true, '\n'},
      {{"--tag", "--hex"}, true, "MD5 (", ") = ", true, '\n'},
      {{"-z"}, false, "", "  ", false, '\0'},
      {{"--zero", "--tag"}, false, "MD5 (", ") = ", true, '\0'},
  };
  for (const auto& Form : Forms) {
    std::string Expected;
    for (std::size_t Index = 0; Index < Names.size(); ++Index) {
      const std::string& Digest = Form.UseHex ? Hexes[Index] : Base64s[Index];
      if (Form.Tagged)
        Expected += Form.Before + Names[Index] + Form.Middle + Digest;
      else
        Expected += Digest + Form.Middle + Names[Index];
      Expected += Form.End;
    }
    std::vector<std::string> Args = Form.Options;
    Args.insert(Args.end(), Names.begin(), Names.end());
    SCOPED_TRACE(testing::PrintToString(Form.Options));
    const TRunResult Run = Sum(Args);
    EXPECT_EQ(Run.StdOut, Expected);
    EXPECT_EQ(Run.StdErr, "");
    EXPECT_EQ(Run.ExitStatus, 0);
    // A regular file as standard output gets the same bytes.
    EXPECT_EQ(Sum(Args, TStdOutTarget::File).StdOut, Expected);
  }
}

TEST_F(SumProgramTest, ReadsStandardInputFromAPipeAndFromAFile) {
  Write("in", Pattern(200000));
  const std::string Digest = B64("in");
  const struct {
    const char* Script;
    std::string Expected;
  } Cases[] = {
      {"cat in | \"$S\"", Digest + "  -\n"},
      {"\"$S\" < in", Digest + "  -\n"},
      {"\"$S\" - < in", Digest + "  -\n"},
      {"cat in | \"$S\" --tag", "MD5 (-) = " + Digest + "\n"},
      {"cat in | \"$S\" --hex in -", Hex("in") + "  in\n" + Hex("in") + "  -\n"},
      {"\"$S\" < /dev/null", "1B2M2Y8AsgTpgAmY7PhCfg==  -\n"}, // MD5 of nothing
  };
  for (const auto& Case : Cases)
    ExpectShellGives(Case.Script, Case.Expected);
}

// One file, or standard input, is one stream: with two processors or more, what follows its
// first 16 MiB is read on a second thread while it is digested; with -j1 all of it is read
// in turn. Sizes around 128 KiB (the read in turn), 16 MiB, and 16 MiB and one 1 MiB buffer or
// the ring of four; each form, the ETag's parts across the buffers. A read that fails
// (standard input a directory) is reported as before.
TEST_F(SumProgramTest, OneStreamAtSizesAroundTheReadBuffers) {
  constexpr std::size_t MiB = 1048576;
  const std::size_t StreamSizes[] = {
      0, 1, 131073, 16 * MiB - 1, 16 * MiB, 16 * MiB + 1, 17 * MiB + 1, 20 * MiB + 4099};
  std::vector<std::string> Names;
  std::vector<std::string> Made; // each name, then the size of its file
  for (const std::size_t Size : StreamSizes) {
    Names.push_back(Numbered("s", Size));
    Made.push_back(Names.back());
    Made.push_back(std::to_string(Size));
  }
  Python("''.join(str(open(A[i], 'wb').write(__import__('os').urandom(int(A[i + 1])))) "
         "for i in range(0, len(A), 2))",
         Made);
  const std::vector<std::string> Base64s = Each("b64", Names);
  const std::vector<std::string> Hexes = Each("hex", Names);
  const std::vector<std::string> ETags =
      SplitLines(Python("''.join(etag(n, 100000) + '\\n' for n in A)", Names));
  ASSERT_EQ(ETags.size(), Names.size());
  for (std::size_t Index = 0; Index < Names.size(); ++Index) {
    const std::string& Name = Names[Index];
    const std::string& B64 = Base64s[Index];
    // Parts of 100,000 bytes are below a store's least: a warning, when there are parts.
    const std::size_t Dash = ETags[Index].find('-');
    const std::string Warning =
        Dash == std::string::npos
            ? ""
            : "md5b64sum: WARNING: -: " + ETags[Index].substr(Dash + 1) +
                  " parts of 100000 bytes: a store takes at most 10000 parts, each of at least "
                  "5 MiB but the last\n";
    const struct {
      std::string Script;
      std::string Expected;
      std::string ExpectedErr{};
    } Cases[] = {
        {"exec \"$S\" " + Name, B64 + "  " + Name + "\n"},
        {"exec \"$S\" -j1 " + Name, B64 + "  " + Name + "\n"},
        {"exec \"$S\" -j2 --hex " + Name, Hexes[Index] + "  " + Name + "\n"},
        {"exec \"$S\" < " + Name, B64 + "  -\n"},
        {"cat " + Name + " | \"$S\" --tag -", "MD5 (-) = " + B64 + "\n"},
        {"cat " + Name + " | \"$S\" -j1", B64 + "  -\n"},
        {"cat " + Name + " | \"$S\" --etag=100000", ETags[Index] + "  -\n", Warning},
        {"exec \"$S\" -j1 --etag=100000 < " + Name, ETags[Index] + "  -\n", Warning},
    };
    for (const auto& Case : Cases)
      ExpectShellGives(Case.Script, Case.Expected, Case.ExpectedErr);
  }
  for (const char* Script : {"exec \"$S\" < .", "exec \"$S\" -j1 - < .", "exec \"$S\" --hex < .",
                             "exec \"$S\" --etag=1K < ."}) {
    SCOPED_TRACE(Script);
    const TRunResult Run = Shell(Script);
    EXPECT_EQ(Run.StdOut, "");
    EXPECT_EQ(Run.StdErr, "md5b64sum: -: Is a directory\n");
    EXPECT_EQ(Run.ExitStatus, 1);
  }
}

TEST_F(SumProgramTest, EscapesNamesAsMd5sumDoes) {
  const struct {
    std::string Name;
    std::string Shown; // escaped, without the leading backslash
    bool Escaped;
  } Cases[] = {
      {"with space", "with space", false},
      {"back\\slash", "back\\\\slash", true},
      {"line\nfeed", "line\\nfeed", true},
      {"carriage\rreturn", "carriage\\rreturn", true},
      {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff", false},
      {"*star", "*star", false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Shown);
    Write(Case.Name, "x");
    Write("plain", "x");
    const std::string Digest = B64("plain");
    const std::string Lead = Case.Escaped ? "\\" : "";
    EXPECT_EQ(Sum({Case.Name}).StdOut, Lead + Digest + "  " + Case.Shown + "\n");
    EXPECT_EQ(Sum({"--tag", Case.Name}).StdOut,
              Lead + "MD5 (" + Case.Shown + ") = " + Digest + "\n");
    EXPECT_EQ(Sum({"-z", Case.Name}).StdOut, Digest + "  " + Case.Name + std::string(1, '\0'));
    // And each form reads back.
    for (const std::vector<std::string>& Form :
         {std::vector<std::string>{}, std::vector<std::string>{"--tag"}}) {
      std::vector<std::string> Args = Form;
      Args.push_back(Case.Name);
      Write("list", Sum(Args).StdOut);
      const TRunResult Check = Sum({"-c", "list"});
      const std::string Result =
          Case.Name.find('\n') != std::string::npos ? "\\" + Case.Shown : Case.Name;
      EXPECT_EQ(Check.StdOut, Result + ": OK\n");
      EXPECT_EQ(Check.ExitStatus, 0) << Check.StdErr;
    }
  }
}

TEST_F(SumProgramTest, ETagsBelowAtAndAboveOnePart) {
  const struct {
    std::size_t Size;
    const char* PartSize;
    std::size_t PartBytes;
  } Cases[] = {
      {0, "1K", 1024},          {1000, "1K", 1024},       {1024, "1k", 1024},
      {1025, "1K", 1024},       {2048, "1024", 1024},     {3000, "1K", 1024},
      {300000, "65536", 65536}, {262144, "128K", 131072}, {5 * 1048576 + 3, "1M", 1048576},
      {200000, "1", 1},
  };
  std::vector<std::string> Args;
  for (std::size_t Index = 0; Index < std::size(Cases); ++Index) {
    Args.push_back(Numbered("f", Index));
    Args.push_back(std::to_string(Cases[Index].PartBytes));
    Write(Args[2 * Index], Pattern(Cases[Index].Size));
  }
  const std::vector<std::string> ETags = SplitLines(
      Python("''.join(etag(A[i], int(A[i + 1])) + '\\n' for i in range(0, len(A), 2))", Args));
  for (std::size_t Index = 0; Index < std::size(Cases); ++Index) {
    const auto& Case = Cases[Index];
    SCOPED_TRACE(std::to_string(Case.Size) + " " + Case.PartSize);
    const std::string Name = Args[2 * Index];
    ASSERT_LT(Index, ETags.size());
    const std::string& ETag = ETags[Index];
    const TRunResult Run = Sum({std::string("--etag=") + Case.PartSize, Name});
    EXPECT_EQ(Run.StdOut, ETag + "  " + Name + "\n");
    EXPECT_EQ(Run.ExitStatus, 0) << Run.StdErr;
    // Tagged, an ETag is not called an MD5.
    EXPECT_EQ(Sum({"--tag", std::string("--etag=") + Case.PartSize, Name}).StdOut,
              "ETag (" + Name + ") = " + ETag + "\n");
    // Checking: the right ETag passes, written in either case.
    std::string Upper = ETag;
    for (char& Character : Upper)
      Character = static_cast<char>(std::toupper(static_cast<unsigned char>(Character)));
    Write("list", ETag + "  " + Name + "\nMD5 (" + Name + ") = " + Upper + "\n");
    EXPECT_EQ(Sum({"-c", std::string("--etag=") + Case.PartSize, "list"}).StdOut,
              Name + ": OK\n" + Name + ": OK\n");
  }
  // One case whose answer does not depend on Python: 2049 bytes in 1 KiB parts are three.
  Write("f", Pattern(2049));
  const std::string Out = Sum({"--etag=1K", "f"}).StdOut;
  EXPECT_EQ(Out.substr(32), "-3  f\n");
}

// Up to 16 parts of a file are digested side by side: part counts below, at and above 16
// and 32, the last part short or whole, parts small enough to be read together and parts
// read piece by piece. Standard input, read as a stream, must give the same ETag.
TEST_F(SumProgramTest, ETagPartsInLanesAcrossPartCounts) {
  const std::size_t PartSizes[] = {1000, 65536, 65537, 200003};
  const std::size_t Counts[] = {2, 3, 15, 16, 17, 32, 33};
  for (const std::size_t PartSize : PartSizes) {
    std::vector<std::string> Names;
    std::vector<std::string> Made; // each name, then the size of its file
    for (const std::size_t Count : Counts)
      for (const std::size_t Short : {std::size_t{0}, std::size_t{1}, PartSize - 1}) {
        if (PartSize > 100000 && Count > 17 && Short == 1)
          continue; // enough bytes already
        Names.push_back(Numbered("p", Count) + "-" + std::to_string(Short));
        Made.push_back(Names.back());
        Made.push_back(std::to_string(Count * PartSize - Short));
      }
    // Python writes the files (random bytes), so that this process does not grow by their
    // size: a sanitizer's quarantine would keep that memory, and every child forked later
    // would count it in its peak.
    Python("''.join(str(open(A[i], 'wb').write(__import__('os').urandom(int(A[i + 1])))) "
           "for i in range(0, len(A), 2))",
           Made);
    std::vector<std::string> Args;
    for (const std::string& Name : Names) {
      Args.push_back(Name);
      Args.push_back(std::to_string(PartSize));
    }
    const std::vector<std::string> ETags = SplitLines(
        Python("''.join(etag(A[i], int(A[i + 1])) + '\\n' for i in range(0, len(A), 2))", Args));
    ASSERT_EQ(ETags.size(), Names.size());
    std::string Expected;
    for (std::size_t Index = 0; Index < Names.size(); ++Index)
      Expected += ETags[Index] + "  " + Names[Index] + "\n";
    const std::string Option = "--etag=" + std::to_string(PartSize);
    for (const char* Jobs : {"-j1", "-j3"}) {
      SCOPED_TRACE(Option + " " + Jobs);
      std::vector<std::string> All = {Option, Jobs};
      All.insert(All.end(), Names.begin(), Names.end());
      const TRunResult Run = Sum(All);
      EXPECT_EQ(Run.StdOut, Expected);
      EXPECT_EQ(Run.ExitStatus, 0) << Run.StdErr;
    }
    SCOPED_TRACE(Option);
    const std::string Last = Names.back();
    EXPECT_EQ(Shell("exec \"$S\" \"$@\" < " + Last, {Option}).StdOut, ETags.back() + "  -\n");
  }
}

TEST_F(SumProgramTest, ChecksGoodListsInEveryForm) {
  Write("a", "abc");
  Write("b c", Pattern(70000));
  Write("d\\e", "");
  Write("n\nl", "x");
  Write("x", "x");
  const std::string List =
      // Base64 and hex, tagged and untagged, escaped, CR LF ends, comments and blank lines.
      "# digests\n" + B64("a") + "  a\n" + Hex("b c") + " *b c\r\n" + "\\" + B64("d\\e") +
      "  d\\\\e\n" + "\n" + "MD5 (a) = " + Hex("a") + "\r\n" + "\\MD5 (n\\nl) = " + B64("n\nl") +
      "\n" + "  " + B64("a") + "  a";
  Write("list", List);
  const std::string Expected = "a: OK\nb c: OK\nd\\e: OK\na: OK\n\\n\\nl: OK\na: OK\n";
  const TRunResult Run = Sum({"-c", "list"});
  EXPECT_EQ(Run.StdOut, Expected);
  EXPECT_EQ(Run.StdErr, "");
  EXPECT_EQ(Run.ExitStatus, 0);
  // From standard input, and twice.
  EXPECT_EQ(Shell("\"$S\" --check < list").StdOut, Expected);
  EXPECT_EQ(Shell("cat list | \"$S\" -c - list").StdOut, Expected + Expected);
  // Upper-case hex checks too.
  Write("upper", "900150983CD24FB0D6963F7D28E17F72  a\n");
  EXPECT_EQ(Sum({"-c", "upper"}).StdOut, "a: OK\n");
}

TEST_F(SumProgramTest, ReportsMismatchesMissingFilesAndMalformedLinesWithEachFlag) {
  Write("a", "abc");
  Write("b", "b");
  const std::string GoodA = B64("a") + "  a\n";
  const std::string BadB = B64("a") + "  b\n";
  const std::string Missing = Hex("a") + "  gone\n";
  Write("list", GoodA + BadB + "garbage\n" + Missing + "MD5 (x) = nope\n");
  const std::string Warnings = "md5b64sum: WARNING: 2 lines are improperly formatted\n"
                               "md5b64sum: WARNING: 1 listed file could not be read\n"
                               "md5b64sum: WARNING: 1 computed checksum did NOT match\n";
  const std::string MissingError = "md5b64sum: gone: No such file or directory\n";
  const struct {
    std::vector<std::string> Flags;
    std::string Out;
    std::string Err;
    int Status;
  } Cases[] = {
      {{}, "a: OK\nb: FAILED\ngone: FAILED open or read\n", MissingError + Warnings, 1},
      {{"--quiet"}, "b: FAILED\ngone: FAILED open or read\n", MissingError + Warnings, 1},
      {{"--status"}, "", MissingError, 1},
      {{"--warn"},
       "a: OK\nb: FAILED\ngone: FAILED open or read\n",
       "md5b64sum: list: 3: improperly formatted MD5 checksum line\n" + MissingError +
           "md5b64sum: list: 5: improperly formatted MD5 checksum line\n" + Warnings,
       1},
      {{"--ignore-missing"},
       "a: OK\nb: FAILED\n",
       "md5b64sum: WARNING: 2 lines are improperly formatted\n"
       "md5b64sum: WARNING: 1 computed checksum did NOT match\n",
       1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::PrintToString(Case.Flags));
    std::vector<std::string> Args = {"-c"};
    Args.insert(Args.end(), Case.Flags.begin(), Case.Flags.end());
    Args.push_back("list");
    const TRunResult Run = Sum(Args);
    EXPECT_EQ(Run.StdOut, Case.Out);
    EXPECT_EQ(Run.StdErr, Case.Err);
    EXPECT_EQ(Run.ExitStatus, Case.Status);
  }
}

TEST_F(SumProgramTest, StatusOfChecksFollowsMd5sum) {
  Write("a", "abc");
  const std::string GoodA = B64("a") + "  a\n";
  Write("good", GoodA);
  Write("good-and-garbage", GoodA + "garbage\n");
  Write("only-garbage", "garbage\n\n# comment\n");
  Write("only-missing", B64("a") + "  gone\n");
  Write("missing-and-good", B64("a") + "  gone\n" + GoodA);
  Write("names-stdin", B64("a") + "  -\n");
  const struct {
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
    int Status;
  } Cases[] = {
      {{"-c", "good"}, "a: OK\n", "", 0},
      {{"-c", "--status", "good"}, "", "", 0},
      {{"-c", "good-and-garbage"},
       "a: OK\n",
       "md5b64sum: WARNING: 1 line is improperly formatted\n",
       0},
      {{"-c", "--strict", "good-and-garbage"},
       "a: OK\n",
       "md5b64sum: WARNING: 1 line is improperly formatted\n",
       1},
      {{"-c", "only-garbage"},
       "",
       "md5b64sum: only-garbage: no properly formatted checksum lines found\n",
       1},
      {{"-c", "--status", "only-garbage"},
       "",
       "md5b64sum: only-garbage: no properly formatted checksum lines found\n",
       1},
      {{"-c", "--ignore-missing", "only-missing"},
       "",
       "md5b64sum: only-missing: no file was verified\n",
       1},
      {{"-c", "--ignore-missing", "missing-and-good"}, "a: OK\n", "", 0},
      {{"-c", "no-such-list"}, "", "md5b64sum: no-such-list: No such file or directory\n", 1},
      {{"-c", "no-such-list", "good"},
       "a: OK\n",
       "md5b64sum: no-such-list: No such file or directory\n",
       1},
      // A list on disk may name standard input (here empty); one read from it may not.
      {{"-c", "names-stdin"},
       "-: FAILED\n",
       "md5b64sum: WARNING: 1 computed checksum did NOT match\n",
       1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::PrintToString(Case.Args));
    const TRunResult Run = Shell("exec \"$S\" \"$@\" < /dev/null", Case.Args);
    EXPECT_EQ(Run.StdOut, Case.Out);
    EXPECT_EQ(Run.StdErr, Case.Err);
    EXPECT_EQ(Run.ExitStatus, Case.Status);
  }
  const TRunResult FromStdIn = Shell("exec \"$S\" -c < names-stdin");
  EXPECT_EQ(FromStdIn.StdErr,
            "md5b64sum: 'standard input': no properly formatted checksum lines found\n");
  EXPECT_EQ(FromStdIn.ExitStatus, 1);
}

TEST_F(SumProgramTest, UnreadableAndMissingFilesAmongGoodOnes) {
  Write("a", "abc");
  Write("secret", "s");
  ASSERT_EQ(::mkdir((FDir + "/dir").c_str(), 0755), 0);
  ::chmod((FDir + "/secret").c_str(), 0);
  const bool Root = ::geteuid() == 0; // root reads the file anyway
  const TRunResult Run = Sum({"a", "gone", "dir", "secret", "a b", "a"});
  const std::string Line = B64("a") + "  a\n";
  std::string Err = "md5b64sum: gone: No such file or directory\n"
                    "md5b64sum: dir: Is a directory\n";
  std::string Out = Line;
  if (Root)
    Out += B64("secret") + "  secret\n";
  else
    Err += "md5b64sum: secret: Permission denied\n";
  Err += "md5b64sum: 'a b': No such file or directory\n";
  Out += Line;
  EXPECT_EQ(Run.StdOut, Out);
  EXPECT_EQ(Run.StdErr, Err);
  EXPECT_EQ(Run.ExitStatus, 1);
}

TEST_F(SumProgramTest, AFailingOutputIsReportedWithStatusOne) {
  Write("a", "abc");
  const struct {
    TStdOutTarget Target;
    const char* Err;
  } Cases[] = {
      {TStdOutTarget::Closed, "md5b64sum: write error: Bad file descriptor\n"},
      {TStdOutTarget::DevFull, "md5b64sum: write error: No space left on device\n"},
  };
  for (const auto& Case : Cases) {
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"a"}, std::vector<std::string>{"--help"},
          std::vector<std::string>{"--version"}}) {
      SCOPED_TRACE(Case.Err + Args[0]);
      const TRunResult Run = Sum(Args, Case.Target);
      EXPECT_EQ(Run.StdErr, Case.Err);
      EXPECT_EQ(Run.ExitStatus, 1);
    }
  }
}

TEST_F(SumProgramTest, APipeClosedEarlyEndsQuietlyUnlessSigpipeIsIgnored) {
  Write("a", "abc");
  // Far more output than a pipe holds, so that writes go on after the reader has gone.
  std::string Names;
  for (int Index = 0; Index < 20000; ++Index)
    Names += " a";
  const std::string Pipeline =
      "{ \"$S\"" + Names + "; echo $? > status; } | head -c 1 > /dev/null; cat status";
  const TRunResult Quiet = Shell(Pipeline);
  EXPECT_EQ(Quiet.StdOut, std::to_string(128 + SIGPIPE) + "\n");
  EXPECT_EQ(Quiet.StdErr, "");

  const TRunResult Ignored = Shell("trap '' PIPE; " + Pipeline);
  EXPECT_EQ(Ignored.StdOut, "1\n");
  EXPECT_EQ(Ignored.StdErr, "md5b64sum: write error: Broken pipe\n");
}

TEST_F(SumProgramTest, BadOptionsGiveTheHintAndStatusOne) {
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } Cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"--etag="}, "option '--etag' given an empty argument"},
      {{"--etag=-5M"}, "invalid --etag argument '-5M': aws, s3cmd, rclone or a size is expected"},
      {{"--etag", "--part-size=8TB"},
       "invalid --part-size '8TB': a positive whole number of bytes with an optional K, M or G "
       "(or KB, KiB, MB, MiB, GB, GiB) is expected"},
      {{"--quiet", "a"}, "the --quiet option is meaningful only when verifying checksums"},
      {{"-j0", "a"}, "invalid number of jobs: '0'"},
      {{"--jobs=x"}, "invalid number of jobs: 'x'"},
      {{"-j", "-1"}, "invalid number of jobs: '-1'"},
      {{"--jobs", "1.5"}, "invalid number of jobs: '1.5'"},
      {{"--jobs=2K"}, "invalid number of jobs: '2K'"},
      {{"--jobs="}, "invalid number of jobs: ''"},
      {{"-j"}, "option requires an argument -- 'j'"},
      {{"--jobs"}, "option '--jobs' requires an argument"},
      {{"-c", "--tag"}, "the --tag option is meaningless when verifying checksums"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Message);
    const TRunResult Run = Sum(Case.Args);
    EXPECT_EQ(Run.StdOut, "");
    EXPECT_EQ(Run.StdErr, std::string("md5b64sum: ") + Case.Message +
                              "\nTry 'md5b64sum --help' for more information.\n");
    EXPECT_EQ(Run.ExitStatus, 1);
  }
}

TEST_F(SumProgramTest, HelpVersionAndTheEndOfOptions) {
  const TRunResult Help = Sum({"--help"});
  EXPECT_EQ(Help.StdOut.rfind("Usage: md5b64sum [OPTION]... [FILE]...\n", 0), 0u);
  for (const char* Option : {"--algorithm=NAME", "--checksum-type=TYPE", "--check", "--etag[=RULE]",
                             "--part-size=SIZE", "--threshold=SIZE", "--hex", "--tag", "--zero",
                             "--quiet", "--status", "--strict", "--warn", "--ignore-missing"})
    EXPECT_NE(Help.StdOut.find(Option), std::string::npos) << Option;
  EXPECT_EQ(Help.ExitStatus, 0);
  const TRunResult Version = Sum({"--version"});
  EXPECT_EQ(Version.StdOut, "md5b64sum (md5b64) " MD5B64_VERSION_STRING "\n");
  EXPECT_EQ(Version.ExitStatus, 0);

  Write("-z", "abc");
  Write("--tag", "abc");
  const TRunResult Ended = Sum({"--", "-z", "--tag"});
  EXPECT_EQ(Ended.StdOut, B64("-z") + "  -z\n" + B64("--tag") + "  --tag\n");
  EXPECT_EQ(Ended.ExitStatus, 0);
}

// Files read at once on several threads come out as one thread gives them: in the order of
// the arguments, errors in their places, standard input read in its turn. The large files
// come first, so that the small ones after them are done long before.
TEST_F(SumProgramTest, JobsKeepTheOrderOfFilesErrorsAndStandardInput) {
  ASSERT_EQ(::mkdir((FDir + "/dir").c_str(), 0755), 0);
  Write("in", Pattern(70001));
  std::vector<std::string> Args;
  std::vector<std::string> Named; // the names Python digests, "in" for standard input
  const std::size_t Big[] = {3 << 20, 1, 2 << 20, 0, 1 << 20};
  for (std::size_t Index = 0; Index < 40; ++Index) {
    std::string Name = Numbered("f", Index);
    const std::size_t Size = Index < std::size(Big) ? Big[Index] : (Index * 7919) % 150000;
    Write(Name, Pattern(Size));
    Args.push_back(Name);
    Named.push_back(Name);
    if (Index % 9 == 2) {
      Args.push_back(Index % 2 == 0 ? "gone" : "dir");
      Named.emplace_back();
    }
    if (Index == 20 || Index == 33) {
      Args.push_back("-");
      Named.push_back("in");
    }
  }
  std::vector<std::string> Present;
  for (const std::string& Name : Named)
    if (!Name.empty())
      Present.push_back(Name);
  for (const bool UseHex : {false, true}) {
    const std::vector<std::string> Digests = Each(UseHex ? "hex" : "b64", Present);
    // The lines in order, an error where a file cannot be read.
    std::string Out;
    std::string Err;
    std::string Both;
    for (std::size_t Index = 0, Next = 0; Index < Args.size(); ++Index) {
      std::string Line;
      if (Named[Index].empty()) {
        Line = "md5b64sum: " + Args[Index] + ": " +
               (Args[Index] == "gone" ? "No such file or directory" : "Is a directory") + "\n";
        Err += Line;
      } else {
        Line = Digests[Next++] + "  " + Args[Index] + "\n";
        Out += Line;
      }
      Both += Line;
    }
    // The second run of standard input finds it at its end: the digest of nothing.
    const std::string Second =
        UseHex ? "d41d8cd98f00b204e9800998ecf8427e  -\n" : "1B2M2Y8AsgTpgAmY7PhCfg==  -\n";
    const std::string FirstLine = Digests[21] + "  -\n";
    const std::size_t Cut = Out.rfind(FirstLine);
    ASSERT_NE(Cut, std::string::npos);
    Out.replace(Cut, FirstLine.size(), Second);
    Both.replace(Both.rfind(FirstLine), FirstLine.size(), Second);

    for (const std::vector<std::string>& Jobs :
         {std::vector<std::string>{"-j1"}, std::vector<std::string>{"-j2"},
          std::vector<std::string>{"-j", "3"}, std::vector<std::string>{"--jobs=4"},
          std::vector<std::string>{"--jobs", "16"}, std::vector<std::string>{"--jo=300"},
          std::vector<std::string>{}}) {
      SCOPED_TRACE(testing::PrintToString(Jobs) + (UseHex ? " hex" : ""));
      std::vector<std::string> All = Jobs;
      if (UseHex)
        All.emplace_back("--hex");
      All.insert(All.end(), Args.begin(), Args.end());
      const TRunResult Run = Shell("exec \"$S\" \"$@\" < in", All);
      EXPECT_EQ(Run.StdOut, Out);
      EXPECT_EQ(Run.StdErr, Err);
      EXPECT_EQ(Run.ExitStatus, 1);
      // On a terminal each line goes out as it ends: the errors stand between the lines.
      const TRunResult Mixed = Shell("exec \"$S\" \"$@\" < in 2>&1", All, TStdOutTarget::Terminal);
      EXPECT_EQ(Mixed.StdOut, Both);
    }
  }
}

TEST_F(SumProgramTest, ChecksListsWithJobsInOrder) {
  ASSERT_EQ(::mkdir((FDir + "/dir").c_str(), 0755), 0);
  Write("in", "abc");
  std::vector<std::string> Names;
  for (std::size_t Index = 0; Index < 30; ++Index) {
    Names.push_back(Numbered("f", Index));
    Write(Names.back(), Pattern(Index == 0 ? 4 << 20 : Index * 3001));
  }
  const std::vector<std::string> Digests = Each("b64", Names);
  const std::string Abc = B64("in");
  // The list, and what checking it with --warn writes: on standard output, on standard
  // error, and both together as a terminal shows them.
  std::string List;
  std::string Out;
  std::string Err;
  std::string Both;
  std::size_t LineNumber = 0;
  for (std::size_t Index = 0; Index < Names.size(); ++Index) {
    const std::string& Name = Names[Index];
    ++LineNumber;
    if (Index % 6 == 1) { // a wrong digest
      List += Abc + "  " + Name + "\n";
      Out += Name + ": FAILED\n";
      Both += Name + ": FAILED\n";
    } else if (Index % 6 == 3) { // a malformed line, then a missing file
      const std::string Gone = Numbered("gone", Index);
      List += "junk\n" + Abc + "  " + Gone + "\n";
      const std::string Warn = "md5b64sum: list: " + std::to_string(LineNumber++) +
                               ": improperly formatted MD5 checksum line\n";
      const std::string Missing = "md5b64sum: " + Gone + ": No such file or directory\n";
      Err += Warn + Missing;
      Out += Gone + ": FAILED open or read\n";
      Both += Warn + Missing + Gone + ": FAILED open or read\n";
    } else {
      List += Digests[Index] + "  " + Name + "\n";
      Out += Name + ": OK\n";
      Both += Name + ": OK\n";
    }
  }
  // Standard input named by a list on disk, in its turn; a directory.
  List += Abc + "  -\n" + Abc + "  dir\n";
  Write("list", List);
  const std::string DirError = "md5b64sum: dir: Is a directory\n";
  Out += "-: OK\ndir: FAILED open or read\n";
  Both += "-: OK\n" + DirError + "dir: FAILED open or read\n";
  const std::string Totals = "md5b64sum: WARNING: 5 lines are improperly formatted\n"
                             "md5b64sum: WARNING: 6 listed files could not be read\n"
                             "md5b64sum: WARNING: 5 computed checksums did NOT match\n";
  Err += DirError + Totals;
  Both += Totals;
  for (const char* Jobs : {"-j1", "-j2", "-j5", "--jobs=64"}) {
    SCOPED_TRACE(Jobs);
    const std::vector<std::string> Args = {"-c", "-w", Jobs, "list"};
    const TRunResult Run = Shell("exec \"$S\" \"$@\" < in", Args);
    EXPECT_EQ(Run.StdOut, Out);
    EXPECT_EQ(Run.StdErr, Err);
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Shell("exec \"$S\" \"$@\" < in 2>&1", Args, TStdOutTarget::Terminal).StdOut, Both);
  }
  // A list from standard input between two on disk: each list's report follows its lines.
  Write("good", Digests[0] + "  f0\n" + Digests[2] + "  f2\n");
  Write("piped", Digests[4] + "  f4\n" + Abc + "  f5\n");
  const std::string Around = "f0: OK\nf2: OK\nf4: OK\nf5: FAILED\n"
                             "md5b64sum: WARNING: 1 computed checksum did NOT match\n"
                             "f0: OK\nf2: OK\n";
  for (const char* Jobs : {"-j1", "-j3"}) {
    SCOPED_TRACE(Jobs);
    const TRunResult Run = Shell("exec \"$S\" \"$@\" < piped 2>&1",
                                 {"-c", Jobs, "good", "-", "good"}, TStdOutTarget::Terminal);
    EXPECT_EQ(Run.StdOut, Around);
    EXPECT_EQ(Run.ExitStatus, 1);
  }
}

// MD5 of 2^32 + 1 zero bytes, from Python's hashlib over the same bytes in 1 MiB pieces,
// in base64 and in hex.
constexpr const char* BigBase64 = "8Yx5j/XUUN/k06zcErYh/w==";
constexpr const char* BigHex = "f18c798ff5d450dfe4d3acdc12b621ff";

TEST_F(SumProgramTest, ASparseFileAbove4GiBInConstantMemory) {
  const std::string Big = FDir + "/big";
  const TRunResult Made = RunProcess("/usr/bin/truncate", {"-s", "4294967297", Big});
  struct stat Info {};
  if (Made.ExitStatus != 0 || ::stat(Big.c_str(), &Info) != 0 ||
      static_cast<long long>(Info.st_blocks) * 512 > (1ll << 20))
    GTEST_SKIP() << "this file system cannot hold a sparse 4 GiB file here";
  const TRunResult Run = Sum({"big"});
  EXPECT_EQ(Run.StdOut, std::string(BigBase64) + "  big\n");
  EXPECT_EQ(Run.ExitStatus, 0) << Run.StdErr;
  // The hex form of the same digest, from the list reader.
  Write("list", std::string(BigHex) + "  big\n");
  EXPECT_EQ(Sum({"-c", "list"}).StdOut, "big: OK\n");
  // The largest resident size of any child so far, this run included: reading 8 GiB kept it
  // to the buffers, far below the file (64 MiB leaves room for a sanitizer's own memory).
  rusage Usage{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &Usage), 0);
  EXPECT_LT(Usage.ru_maxrss, 64 * 1024) << "KiB";
}

} // namespace
} // namespace md5b64
