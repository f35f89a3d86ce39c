// SPDX-License-Identifier: MIT
// md5b64sum's arguments on Windows, split from one command line by the Microsoft C runtime's
// rules. The first five rows are the examples of Microsoft's "Parsing C++ command-line
// arguments"; the others follow from the rules stated there.
#include "platform/internal/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace md5b64 {
namespace {

struct TSplitCase {
  const char* Line;
  std::vector<std::string> Texts;
  std::vector<bool> Patterns;
};

TEST(SumArgumentsTest, SplitsByTheCRuntimesRulesAndMarksUnquotedPatterns) {
  const std::vector<TSplitCase> Cases = {
      {R"(p "abc" d e)", {"abc", "d", "e"}, {false, false, false}},
      {R"(p a\\b d"e f"g h)", {R"(a\\b)", "de fg", "h"}, {false, false, false}},
      {R"(p a\\\"b c d)", {R"(a\"b)", "c", "d"}, {false, false, false}},
      {R"(p a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}, {false, false, false}},
      {R"(p a"b"" c d)", {R"(ab" c d)"}, {false}},
      {R"("C:\Program Files\md5b64sum.exe" -c list)", {"-c", "list"}, {false, false}},
      {"p\ta.txt\t\tb.txt  ", {"a.txt", "b.txt"}, {false, false}},
      {R"(p "" x)", {"", "x"}, {false, false}},
      {R"(p C:\dir\ sub\a.txt)", {R"(C:\dir\)", R"(sub\a.txt)"}, {false, false}},
      {R"(p "C:\dir\" x)", {R"(C:\dir" x)"}, {false}},
      {R"(p "C:\dir\\" x)", {R"(C:\dir\)", "x"}, {false, false}},
      {"p *.txt sub\\?.txt \"*.txt\" a\"*\"b",
       {"*.txt", "sub\\?.txt", "*.txt", "a*b"},
       {true, true, false, false}},
      {"p \"a b\"*.txt", {"a b*.txt"}, {true}},
      {"p \xD0\xBF\xD1\x80\xD0\xB8.txt \xF0\x9F\x98\x80",
       {"\xD0\xBF\xD1\x80\xD0\xB8.txt", "\xF0\x9F\x98\x80"},
       {false, false}},
      {"p", {}, {}},
      {"", {}, {}},
  };
  for (const TSplitCase& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    const std::vector<TSplitArgument> Arguments = SplitRuntimeCommandLine(Case.Line);
    std::vector<std::string> Texts;
    std::vector<bool> Patterns;
    for (const TSplitArgument& Argument : Arguments) {
      Texts.push_back(Argument.Text);
      Patterns.push_back(Argument.Pattern);
    }
    EXPECT_EQ(Texts, Case.Texts);
    EXPECT_EQ(Patterns, Case.Patterns);
  }
}

} // namespace
} // namespace md5b64
