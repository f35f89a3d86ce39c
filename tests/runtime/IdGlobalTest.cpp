// SPDX-License-Identifier: MIT
// Splitting a text at a delimiter, the search chosen at start-up, and 32-bit rotation.
#include "platform/IdGlobal.h"
#include "platform/internal/OsCodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace md5b64 {
namespace {

using namespace std::string_literals;

TEST(IdGlobalTest, SplitHead) {
  std::string Text = "0;data;more";
  EXPECT_EQ(SplitHead(Text, ";"), "0");
  EXPECT_EQ(Text, "data;more");

  Text = "no delimiter";
  EXPECT_EQ(SplitHead(Text, ";", false), "no delimiter");
  EXPECT_EQ(Text, "no delimiter");
  EXPECT_EQ(SplitHead(Text, ";", true), "no delimiter");
  EXPECT_EQ(Text, "");

  Text = "key::value";
  EXPECT_EQ(SplitHead(Text, "::", false), "key");
  EXPECT_EQ(Text, "key::value");

  Text = "HeadXsepTail";
  EXPECT_EQ(SplitHead(Text, "xSEP", true, true), "HeadXsepTail");
  Text = "HeadXsepTail";
  EXPECT_EQ(SplitHead(Text, "xSEP", true, false), "Head");
  EXPECT_EQ(Text, "Tail");

  // Data after the delimiter may hold any byte.
  Text = "7;\0\r\n;"s;
  EXPECT_EQ(SplitHead(Text, ";"), "7");
  EXPECT_EQ(Text, "\0\r\n;"s);
}

// "\x83\x5C" is one character in a double-byte code page such as 932 (Shift-JIS), whose
// second byte is a backslash, and two characters in any other. The start-up chooses the
// search, and SplitHead goes through it: only in a double-byte code page is the first
// backslash not found. (WindowsCodePage932Test runs the double-byte side.)
TEST(IdGlobalTest, StartUpChoosesTheSearchOfTheCodePage) {
  InitializeIdGlobal();
  const bool DoubleByte = OsHasLeadBytes();
  EXPECT_EQ(SearchText("\\", "a\x83\\b\\"), DoubleByte ? 5U : 3U);
  std::string Text = "a\x83\\b\\c";
  EXPECT_EQ(SplitHead(Text, "\\"), DoubleByte ? "a\x83\\b" : "a\x83");
  EXPECT_EQ(Text, DoubleByte ? "c" : "b\\c");
}

TEST(IdGlobalTest, RotateLeft32TakesTheCountModulo32) {
  EXPECT_EQ(RotateLeft32(0x80000001U, 1), 0x00000003U);
  EXPECT_EQ(RotateLeft32(0x12345678U, 0), 0x12345678U);
  EXPECT_EQ(RotateLeft32(0x12345678U, 32), 0x12345678U);
  EXPECT_EQ(RotateLeft32(0x12345678U, 36), 0x23456781U);
  // Python: [hex((0xDEADBEEF << n | 0xDEADBEEF >> (32 - n)) & 0xFFFFFFFF) for n in
  // range(3, 24)].
  constexpr std::uint32_t Rotated[] = {
      0xF56DF77EU, 0xEADBEEFDU, 0xD5B7DDFBU, 0xAB6FBBF7U, 0x56DF77EFU, 0xADBEEFDEU, 0x5B7DDFBDU,
      0xB6FBBF7AU, 0x6DF77EF5U, 0xDBEEFDEAU, 0xB7DDFBD5U, 0x6FBBF7ABU, 0xDF77EF56U, 0xBEEFDEADU,
      0x7DDFBD5BU, 0xFBBF7AB6U, 0xF77EF56DU, 0xEEFDEADBU, 0xDDFBD5B7U, 0xBBF7AB6FU, 0x77EF56DFU};
  for (unsigned Count = 3; Count <= 23; ++Count)
    EXPECT_EQ(RotateLeft32(0xDEADBEEFU, Count), Rotated[Count - 3]) << Count;
}

} // namespace
} // namespace md5b64
