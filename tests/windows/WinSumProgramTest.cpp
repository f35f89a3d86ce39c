// SPDX-License-Identifier: MIT
// md5b64sum on Windows from outside: names beyond the ANSI code page on a UTF-16 command
// line (CreateProcessW), wildcards expanded by the program, names written with '/', lists
// in UTF-8, and a failed write in the system's words. Each file holds "content of NAME"
// CR LF 0x1A, NAME in UTF-8 with '/'; the digests are Python's (hashlib, base64) of those
// bytes.
#include "WinProcessRunner.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

using test::RunCommandLine;
using test::SiblingPath;
using test::TWinRunOptions;
using test::TWinRunResult;
using test::TWinStdOut;
using test::WideText;

const std::string Program = SiblingPath("md5b64sum.exe");

struct TNamedFile {
  const char* Name; // UTF-8, '/' between folders
  const char* Digest;
};

// In the order dir lists them: by UTF-16 code units, letters in upper case.
const TNamedFile Files[] = {
    {"a.txt", "siCJqkcquGzX9/IHK7IwDQ=="},      {"B.txt", "wrIj2K4f+Edo1soAR5yX9w=="},
    {"café.txt", "0eXzNzlPp+y8mwbXocYexA=="},   {"ł.txt", "S7rGWBNpwWVs4I0yPAvbsw=="},
    {"α.txt", "fa1oJ0Us6ChDzT7T6Um9sw=="},      {"Ωμέγα.txt", "+OZKrS80P01/ao21CTOqkQ=="},
    {"привет.txt", "fP2dW3DhOOKuwU2cxjuoIg=="}, {"日本語.txt", "y2UiKTW1bnIba8zc2wGYmw=="},
    {"😀.txt", "NVkxLnPZmSZBPRoZHzAr3g=="},      {"ａ.txt", "JdT3FEwvOs8LtO7eR3z1LQ=="},
};
const TNamedFile SubFile = {"sub/b.txt", "MnCjbFt07/d8dhft2MM+pQ=="};

std::string Line(const TNamedFile& File) {
  return std::string(File.Digest) + "  " + File.Name + "\n";
}

// A folder of its own holding the files, where the program runs (public: the helpers
// shared by the code pages use it).
template <unsigned CodePage> class TSumFolderTest : public testing::Test {
public:
  void SetUp() override {
    ASSERT_EQ(test::AnsiCodePage(), CodePage);
    const std::wstring Unique = L"md5b64sum-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(GetTickCount64());
    FFolder = std::filesystem::temp_directory_path() / Unique;
    std::filesystem::create_directories(FFolder / L"sub");
    for (const TNamedFile& File : Files)
      Write(File.Name, "content of " + std::string(File.Name) + "\r\n\x1A");
    Write(SubFile.Name, "content of " + std::string(SubFile.Name) + "\r\n\x1A");
  }
  void TearDown() override {
    std::error_code Ignored;
    std::filesystem::remove_all(FFolder, Ignored);
  }

  void Write(const std::string& Name, const std::string& Bytes) {
    // Through the wide call: the C++ streams of MinGW open names in the ANSI code page.
    // "\\?\" lifts the length limit: some names make paths longer than MAX_PATH.
    const std::wstring Path =
        L"\\\\?\\" + (FFolder / std::filesystem::path(WideText(Name))).make_preferred().wstring();
    const HANDLE File = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE) << Name;
    DWORD Written = 0;
    const BOOL Ok =
        WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Written, nullptr);
    CloseHandle(File);
    ASSERT_TRUE(Ok && Written == Bytes.size()) << Name;
  }

  TWinRunResult Run(const std::string& Arguments, TWinStdOut StdOut = TWinStdOut::Pipe) {
    TWinRunOptions Options;
    Options.Unicode = true;
    Options.StdOut = StdOut;
    const std::u8string Folder = FFolder.u8string();
    Options.Folder.assign(Folder.begin(), Folder.end());
    return RunCommandLine(Program, "md5b64sum.exe " + Arguments, Options);
  }

  std::filesystem::path FFolder;
};
using WindowsSumProgramTest = TSumFolderTest<1252>;
using WindowsSum1251Test = TSumFolderTest<1251>;

template <unsigned CodePage> void ExpectEveryNameDigested(TSumFolderTest<CodePage>& Test) {
  std::string Arguments;
  std::string Expected;
  for (const TNamedFile& File : Files) {
    Arguments += std::string(" \"") + File.Name + "\"";
    Expected += Line(File);
  }
  // Full-width hyphens are no option.
  const TWinRunResult Run = Test.Run(Arguments + " missing-нет.txt －－version");
  EXPECT_EQ(Run.StdOut, Expected);
  EXPECT_EQ(Run.StdErr, "md5b64sum: missing-нет.txt: No such file or directory\n"
                        "md5b64sum: －－version: No such file or directory\n");
  EXPECT_EQ(Run.ExitStatus, 1U);
}

TEST_F(WindowsSumProgramTest, NamesBeyondTheCodePageAreDigestedAndWrittenInUtf8) {
  ExpectEveryNameDigested(*this);
}

TEST_F(WindowsSum1251Test, NamesBeyondTheCodePageAreDigestedAndWrittenInUtf8) {
  ExpectEveryNameDigested(*this);
}

TEST_F(WindowsSumProgramTest, ExpandsWildcardsItselfSortedAndLeavesUnmatchedOnesMissing) {
  std::string AllTxt;
  for (const TNamedFile& File : Files)
    AllTxt += Line(File);
  const struct {
    const char* Arguments;
    std::string Output;
    std::string Errors;
  } Cases[] = {
      {"*.txt", AllTxt, ""},
      {"*.TXT", AllTxt, ""},
      {"sub\\*.txt", Line(SubFile), ""},
      {"sub/?.txt", Line(SubFile), ""},
      {"a.* sub\\b.*", Line(Files[0]) + Line(SubFile), ""},
      {"\"*.txt\"", "", "md5b64sum: *.txt: No such file or directory\n"},
      {"*.none", "", "md5b64sum: *.none: No such file or directory\n"},
      {"*\\b.txt", "", "md5b64sum: *\\b.txt: No such file or directory\n"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Arguments);
    const TWinRunResult Result = Run(Case.Arguments);
    EXPECT_EQ(Result.StdOut, Case.Output);
    EXPECT_EQ(Result.StdErr, Case.Errors);
    EXPECT_EQ(Result.ExitStatus, Case.Errors.empty() ? 0U : 1U);
  }
}

TEST_F(WindowsSumProgramTest, WritesForwardSlashesAndChecksEitherSeparator) {
  const TWinRunResult Sums = Run("sub\\b.txt .\\sub\\b.txt");
  EXPECT_EQ(Sums.StdOut, "MnCjbFt07/d8dhft2MM+pQ==  sub/b.txt\n"
                         "MnCjbFt07/d8dhft2MM+pQ==  ./sub/b.txt\n");
  EXPECT_EQ(Sums.ExitStatus, 0U);
  const TWinRunResult Tagged = Run("--tag sub\\b.txt");
  EXPECT_EQ(Tagged.StdOut, "MD5 (sub/b.txt) = MnCjbFt07/d8dhft2MM+pQ==\n");
  EXPECT_EQ(Tagged.ExitStatus, 0U);

  Write("list.md5", "MnCjbFt07/d8dhft2MM+pQ==  sub/b.txt\n"
                    "MnCjbFt07/d8dhft2MM+pQ==  sub\\b.txt\n"
                    "\\MnCjbFt07/d8dhft2MM+pQ==  sub\\\\b.txt\n"
                    "MD5 (sub\\b.txt) = MnCjbFt07/d8dhft2MM+pQ==\n");
  const TWinRunResult Check = Run("-c list.md5");
  EXPECT_EQ(Check.StdOut, "sub/b.txt: OK\nsub\\b.txt: OK\nsub\\b.txt: OK\nsub\\b.txt: OK\n");
  EXPECT_EQ(Check.StdErr, "");
  EXPECT_EQ(Check.ExitStatus, 0U);
}

// The other algorithms the same way: each line form, a composite, and a list of every tag.
// The values are Python's (hashlib, zlib, a bit-at-a-time CRC-32C and CRC-64/NVME) of the
// file's bytes.
TEST_F(WindowsSumProgramTest, EveryAlgorithmInItsFormsAndChecked) {
  const struct {
    const char* Arguments;
    const char* Line;
  } Cases[] = {
      {"-a sha256 sub\\b.txt", "IEjO3dN2vejxziqBUIwgfBJZVyHrsrLKPy+Qcr4dCUA=  sub/b.txt\n"},
      {"-a CRC64NVME --tag sub\\b.txt", "CRC64NVME (sub/b.txt) = HXPwnCOjHP8=\n"},
      {"-a crc32c --hex sub\\b.txt", "9784c074  sub/b.txt\n"},
      {"-a sha1 --tag --hex sub\\b.txt",
       "SHA1 (sub/b.txt) = 9d107085eb6c936fa3c649a8c22b61c68236a648\n"},
      {"-a crc32 --etag=8 sub\\b.txt", "AUQR5Q==-3  sub/b.txt\n"},
      {"-a crc32 --etag=8 --checksum-type=FULL_OBJECT sub\\b.txt", "PfKj2w==  sub/b.txt\n"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Arguments);
    const TWinRunResult Sum = Run(Case.Arguments);
    EXPECT_EQ(Sum.StdOut, Case.Line);
    EXPECT_EQ(Sum.ExitStatus, 0U);
  }
  Write("every.sums", "SHA256 (sub\\b.txt) = IEjO3dN2vejxziqBUIwgfBJZVyHrsrLKPy+Qcr4dCUA=\n"
                      "CRC32C (sub/b.txt) = l4TAdA==\n"
                      "SHA256 (sub/b.txt) = +dl47X0pc3xbdzpsnyggdeiZc/fpNrzaVwiddldrzT0=-3\n"
                      "CRC32 (sub/b.txt) = PfKj2w==\n"
                      "CRC32 (sub/b.txt) = PfKk2w==\n"
                      "MD5 (sub/b.txt) = MnCjbFt07/d8dhft2MM+pQ==\n");
  // No part size an uploader uses makes 8-byte parts: the composite fails, as does the CRC
  // one byte off.
  const TWinRunResult Check = Run("-c every.sums");
  EXPECT_EQ(Check.StdOut, "sub\\b.txt: OK\nsub/b.txt: OK\nsub/b.txt: FAILED\nsub/b.txt: OK\n"
                          "sub/b.txt: FAILED\nsub/b.txt: OK\n");
  EXPECT_EQ(Check.StdErr, "md5b64sum: WARNING: 2 computed checksums did NOT match\n");
  EXPECT_EQ(Check.ExitStatus, 1U);
}

TEST_F(WindowsSumProgramTest, ChecksUtf8ListsWithOrWithoutAByteOrderMark) {
  std::string List;
  std::string Results;
  for (const TNamedFile& File : Files) {
    List += std::string(File.Digest) + "  " + File.Name + "\r\n";
    Results += std::string(File.Name) + ": OK\n";
  }
  Write("plain.md5", List);
  Write("marked.md5", "\xEF\xBB\xBF" + List);
  for (const char* Name : {"plain.md5", "marked.md5"}) {
    SCOPED_TRACE(Name);
    const TWinRunResult Check = Run(std::string("-c ") + Name);
    EXPECT_EQ(Check.StdOut, Results);
    EXPECT_EQ(Check.StdErr, "");
    EXPECT_EQ(Check.ExitStatus, 0U);
  }
  // As Windows PowerShell 5 writes a list: UTF-16 with its mark.
  std::string Utf16 = "\xFF\xFE";
  for (const char Byte : std::string("siCJqkcquGzX9/IHK7IwDQ==  a.txt\r\n")) {
    Utf16 += Byte;
    Utf16 += '\0';
  }
  Write("utf16.md5", Utf16);
  const TWinRunResult Check = Run("-c utf16.md5");
  EXPECT_EQ(Check.StdOut, "");
  EXPECT_EQ(Check.StdErr, "md5b64sum: utf16.md5: a UTF-16 list (it opens with a byte-order "
                          "mark); save it as UTF-8\n");
  EXPECT_EQ(Check.ExitStatus, 1U);
}

// The system's own text for a Windows error number, as a message goes on after it.
std::string SystemText(DWORD Error) {
  char Text[512] = {};
  const DWORD Length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Error,
                     MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), Text, sizeof Text, nullptr);
  std::string Message(Text, Length);
  while (!Message.empty() && std::string_view(". \r\n").find(Message.back()) != std::string::npos)
    Message.pop_back();
  return Message;
}

TEST_F(WindowsSumProgramTest, ReadsAPathLongerThanMaxPath) {
  // Five folders of 60 characters: 313 characters from the test's folder, more in full.
  // (wine does not hold paths to MAX_PATH, so there this shows only that the path works;
  // on Windows it needs the \\?\ prefix the program adds.)
  const std::string Folder(60, 'd');
  std::string Name;
  for (int Level = 0; Level < 5; ++Level) {
    Name += Folder + "/";
    const std::wstring Path =
        L"\\\\?\\" + (FFolder / std::filesystem::path(WideText(Name))).make_preferred().wstring();
    ASSERT_TRUE(CreateDirectoryW(Path.c_str(), nullptr)) << GetLastError();
  }
  Name += "long.txt";
  Write(Name, "content of " + Name + "\r\n\x1A");
  std::string Typed = Name;
  std::replace(Typed.begin(), Typed.end(), '/', '\\');
  const TWinRunResult Result = Run(Typed);
  EXPECT_EQ(Result.StdOut, "x0f1k1tqyxyb7s5MXw6U1Q==  " + Name + "\n");
  EXPECT_EQ(Result.StdErr, "");
  EXPECT_EQ(Result.ExitStatus, 0U);
}

TEST_F(WindowsSumProgramTest, FailedWriteIsReportedInTheSystemsWords) {
  const struct {
    TWinStdOut Target;
    DWORD Error;
  } Cases[] = {{TWinStdOut::ReadOnlyFile, ERROR_ACCESS_DENIED},
               {TWinStdOut::BrokenPipe, ERROR_NO_DATA}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Error);
    const std::string Text = SystemText(Case.Error);
    ASSERT_FALSE(Text.empty());
    const TWinRunResult Result = Run("a.txt", Case.Target);
    EXPECT_EQ(Result.StdOut, "");
    EXPECT_EQ(Result.StdErr, "md5b64sum: write error: " + Text + "\n");
    EXPECT_EQ(Result.ExitStatus, 1U);
  }
}

} // namespace
} // namespace md5b64
