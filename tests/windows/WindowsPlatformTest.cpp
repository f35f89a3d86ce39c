// SPDX-License-Identifier: MIT
// The Windows side of the platform layer: the ANSI code page's lead bytes as the splitting
// and the search see them, and what the program knows of its own image and path.
#include "platform/CodePage.h"
#include "platform/IdGlobal.h"
#include "platform/internal/CommandLine.h"
#include "platform/internal/OsCodePage.h"
#include "platform/internal/OsProcess.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace md5b64 {
namespace {

// Tests that hold under one ANSI code page; they run in a process started with that page.
template <UINT CodePage> class TCodePageTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(GetACP(), CodePage); }
};
using WindowsCodePage1252Test = TCodePageTest<1252>;
using WindowsCodePage932Test = TCodePageTest<932>;

// 0x81 opens a character in 932, so 0x81 0x22 and 0x81 0x20 are single characters there,
// neither a quote nor a separator; in 1252 they are two characters each.
const std::string LineWithTrailBytes = "prog a\x81\" b\x81 c\"";
// "\x83\x5C" is one character in 932 whose second byte is a backslash.
const std::string TextWithTrailBackslash = "a\x83\\b\\";

TEST_F(WindowsCodePage1252Test, NoByteIsALeadByte) {
  EXPECT_FALSE(OsHasLeadBytes());
  for (int Byte = 0; Byte <= 255; ++Byte)
    EXPECT_FALSE(OsIsLeadByte(static_cast<unsigned char>(Byte))) << Byte;
}

TEST_F(WindowsCodePage932Test, LeadBytesAreThoseOfShiftJis) {
  EXPECT_TRUE(OsHasLeadBytes());
  for (int Byte = 0; Byte <= 255; ++Byte) {
    const bool Lead = (Byte >= 0x81 && Byte <= 0x9F) || (Byte >= 0xE0 && Byte <= 0xFC);
    EXPECT_EQ(OsIsLeadByte(static_cast<unsigned char>(Byte)), Lead) << Byte;
  }
}

TEST_F(WindowsCodePage1252Test, SplittingStepsSingleBytes) {
  EXPECT_EQ(GetParamFromCommandLine(LineWithTrailBytes, 1, &OsIsLeadByte), "a\x81 b\x81 c");
  EXPECT_EQ(GetParamFromCommandLine(LineWithTrailBytes, 2, &OsIsLeadByte), "");
}

TEST_F(WindowsCodePage932Test, SplittingNeverCutsADoubleByteCharacter) {
  EXPECT_EQ(GetParamFromCommandLine(LineWithTrailBytes, 1, &OsIsLeadByte), "a\x81\"");
  EXPECT_EQ(GetParamFromCommandLine(LineWithTrailBytes, 2, &OsIsLeadByte), "b\x81 c");
}

TEST_F(WindowsCodePage1252Test, SearchFindsEveryByte) {
  EXPECT_EQ(AnsiPos("\\", TextWithTrailBackslash), 3U);
}

TEST_F(WindowsCodePage932Test, SearchNeverMatchesOnATrailByte) {
  EXPECT_EQ(AnsiPos("\\", TextWithTrailBackslash), 5U);
}

TEST_F(WindowsCodePage932Test, StartUpChoosesTheSearchThatSkipsTrailBytes) {
  InitializeIdGlobal();
  EXPECT_EQ(SearchText("\\", TextWithTrailBackslash), 5U);
  std::string Text = TextWithTrailBackslash + "c";
  EXPECT_EQ(SplitHead(Text, "\\"), "a\x83\\b");
  EXPECT_EQ(Text, "c");
}

TEST(WindowsProcessTest, ModuleFileNameIsTheProgramsFileWithoutItsFolder) {
  EXPECT_EQ(OsModuleFileName(), "md5b64_tests.exe");
}

TEST(WindowsProcessTest, ModuleBaseIsTheStartOfTheProgramsImage) {
  const auto* Image = reinterpret_cast<const unsigned char*>(OsModuleBase());
  ASSERT_NE(Image, nullptr);
  // Every image begins with the "MZ" header, whose field at 0x3C leads to the "PE" header.
  EXPECT_EQ(std::memcmp(Image, "MZ", 2), 0);
  std::int32_t PeOffset;
  std::memcpy(&PeOffset, Image + 0x3C, sizeof PeOffset);
  EXPECT_EQ(std::memcmp(Image + PeOffset, "PE\0\0", 4), 0);
}

// What the system's call answers in the tests below, and a path of a given length ending
// in a name of its own.
std::string ModulePath;

std::string PathOfLength(std::size_t Length) {
  const std::string_view Name = "\\deep.exe";
  std::string Path = "C:";
  // Folders of up to 200 bytes with their separators, then the name.
  while (Path.size() + Name.size() < Length) {
    const std::size_t Folder = std::min<std::size_t>(Length - Path.size() - Name.size(), 200);
    Path.push_back('\\');
    Path.append(Folder - 1, 'd');
  }
  Path.append(Name);
  return Path;
}

// GetModuleFileNameA as Windows documents it: a path that does not fit is cut to Size - 1
// bytes and a zero, and the answer is then Size.
std::uint32_t ReadModulePath(char* Buffer, std::uint32_t Size) noexcept {
  const std::size_t Copied = std::min<std::size_t>(ModulePath.size(), Size - 1);
  std::memcpy(Buffer, ModulePath.data(), Copied);
  Buffer[Copied] = '\0';
  return ModulePath.size() < Size ? static_cast<std::uint32_t>(ModulePath.size()) : Size;
}

TEST(WindowsProcessTest, LongPathsOfTheProgramComeBackWhole) {
  // 32767 characters is the longest path; in a double-byte code page that is up to 65534
  // bytes, and 65535 still fits the buffer with its zero.
  for (const std::size_t Length : {260U, 16640U, 20000U, 32767U, 65535U}) {
    SCOPED_TRACE(Length);
    ModulePath = PathOfLength(Length);
    ASSERT_EQ(ModulePath.size(), Length);
    EXPECT_EQ(OsModuleFileNameInPlace(&ReadModulePath), "deep.exe");
    EXPECT_EQ(OsModuleFileName(&ReadModulePath), "deep.exe");
  }
}

TEST(WindowsProcessTest, ACutPathIsNotTakenForTheName) {
  // A cut path would end in a piece of a folder's name: the program's name then comes from
  // the command line.
  ModulePath = PathOfLength(65536);
  EXPECT_EQ(OsModuleFileNameInPlace(&ReadModulePath), "");
  EXPECT_EQ(OsModuleFileName(&ReadModulePath), "md5b64_tests.exe");
}

} // namespace
} // namespace md5b64
