// SPDX-License-Identifier: MIT
// Names escaped in lines and quoted in messages. The quoted and escaped names are those GNU
// md5sum 9.1 writes for the same names (run with LC_ALL=C).

#include "md5b64sum/Names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

TEST(SumNamesTest, EscapesAndUnescapesTheThreeCharacters) {
  const struct {
    const char* Name;
    bool Needs;
    const char* Escaped;
  } Cases[] = {
      {"plain name", false, "plain name"},
      {"a\\b", true, "a\\\\b"},
      {"n\nl", true, "n\\nl"},
      {"c\rr", true, "c\\rr"},
      {"\\\n\r", true, "\\\\\\n\\r"},
      {"tab\there", false, "tab\there"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(NameNeedsEscape(Case.Name), Case.Needs);
    EXPECT_EQ(EscapeName(Case.Name), Case.Escaped);
    EXPECT_EQ(UnescapeName(Case.Escaped), std::optional<std::string>(Case.Name));
  }
  // Only "\\", "\n" and "\r" may stand after a backslash, and a name holds no zero byte.
  for (const std::string& Bad :
       std::vector<std::string>{"a\\", "a\\t", "\\x", std::string("a\0b", 3)}) {
    SCOPED_TRACE(Bad);
    EXPECT_EQ(UnescapeName(Bad), std::nullopt);
  }
}

TEST(SumNamesTest, QuotesNamesInMessagesAsMd5sumDoes) {
  const struct {
    std::string Name;
    const char* Quoted;
  } Cases[] = {
      {"plain.txt", "plain.txt"},
      {"dir/sub-1_x,y+z%@", "dir/sub-1_x,y+z%@"},
      {"a b", "'a b'"},
      {"a:b", "'a:b'"},
      {"x\\y", "'x\\y'"},
      {"a=b", "'a=b'"},
      {"a?b", "'a?b'"},
      {"a!b", "'a!b'"},
      {"a\"b", "'a\"b'"},
      {"#a", "'#a'"},
      {"a#", "a#"},
      {"~", "'~'"},
      {"a~", "a~"},
      {"{", "'{'"},
      {"x{", "x{"},
      {"", "''"},
      {"it's", "\"it's\""},
      {"it's $x", "'it'\\''s $x'"},
      {"it's \\", "'it'\\''s \\'"},
      {"a\tb", "'a'$'\\t''b'"},
      {"\na", "''$'\\n''a'"},
      {"a\x01", "'a'$'\\001'"},
      {"\x7f", "''$'\\177'"},
      {"caf\xc3\xa9", "'caf'$'\\303\\251'"},
      {"standard input", "'standard input'"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(QuoteName(Case.Name), Case.Quoted);
  }
}

} // namespace
} // namespace md5b64

namespace md5b64 {
namespace {

// Names in Windows messages: as typed, and in double quotes where cmd.exe would need them
// (the quoting cmd's own completion adds to such names).
TEST(SumNamesTest, WindowsMessagesShowNamesAsTypedQuotedWhereCmdNeedsIt) {
  const struct {
    const char* Name;
    const char* Shown;
  } Cases[] = {
      {"a.txt", "a.txt"},
      {"sub\\a.txt", "sub\\a.txt"},
      {"C:\\dir\\a.txt", "C:\\dir\\a.txt"},
      {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
      {"\xD0\xBF\xD1\x80\xD0\xB8.txt", "\xD0\xBF\xD1\x80\xD0\xB8.txt"},
      {"a b.txt", "\"a b.txt\""},
      {"a&b", "\"a&b\""},
      {"(1).txt", "\"(1).txt\""},
      {"100%", "\"100%\""},
      {"it's", "\"it's\""},
      {"", "\"\""},
      // Only from a list: Windows names hold no control character.
      {"a\nb", "'a'$'\\n''b'"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(QuoteNameForCmd(Case.Name), Case.Shown);
  }
}

TEST(SumNamesTest, SlashedNamesHaveNoBackslash) {
  EXPECT_EQ(SlashedName("sub\\dir\\a.txt"), "sub/dir/a.txt");
  EXPECT_EQ(SlashedName("C:\\a b\\"), "C:/a b/");
  EXPECT_EQ(SlashedName("plain/name"), "plain/name");
}

} // namespace
} // namespace md5b64
