// SPDX-License-Identifier: MIT
// The runtime's error classes: their report names and messages.
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace md5b64 {
namespace {

TEST(SysUtilsTest, ErrorClassesCarryTheirNamesAndMessages) {
  // Error is a reference, so each case refers to one of the named locals below, which outlive the
  // loop.
  struct TCase {
    const Exception& Error;
    const char* ClassName;
    const char* Message;
  };
  const ERangeError Range;
  const EReadError Read;
  const EWriteError Write;
  const EAbstractError Abstract;
  const EOutOfMemory Memory;
  // The message is built from the code: 105 gives "I/O error 105".
  const EInOutError Io(105);
  const TCase Cases[] = {
      {Range, "ERangeError", "Range check error"},  {Read, "EReadError", "Stream read error"},
      {Write, "EWriteError", "Stream write error"}, {Abstract, "EAbstractError", "Abstract Error"},
      {Memory, "EOutOfMemory", "Out of memory"},    {Io, "EInOutError", "I/O error 105"},
  };
  for (const TCase& Case : Cases) {
    EXPECT_STREQ(Case.Error.ClassName(), Case.ClassName);
    EXPECT_EQ(Case.Error.Message(), Case.Message);
    // what() gives the same text as Message(), so a std::exception handler sees it too.
    EXPECT_STREQ(Case.Error.what(), Case.Message);
    // ExceptAddr is expected to be non-null even for these objects, which are never thrown.
    EXPECT_NE(Case.Error.ExceptAddr(), nullptr);
  }
  EXPECT_EQ(Io.ErrorCode(), 105);
}

} // namespace
} // namespace md5b64
