// SPDX-License-Identifier: MIT
// The top-level failure report: its format and the class it names.
#include "platform/internal/Runtime.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>

namespace md5b64 {
namespace {

// The address is printed as eight upper-case hexadecimal digits padded with zeros (0x1A2B gives
// 00001A2B), and the message gets a period and then "\r\n", while the header line ends with "\n"
// alone.
TEST(RuntimeTest, FailureReportFormat) {
  EXPECT_EQ(FormatFailureReport("EInOutError", "md5b64", 0x1A2B, "I/O error 105"),
            "Exception EInOutError in module md5b64 at 00001A2B.\nI/O error 105.\r\n");
  EXPECT_EQ(FormatFailureReport("EIdException", "md5b64.exe", 0xFFFFFFFF, "Uneven size in Encode."),
            "Exception EIdException in module md5b64.exe at FFFFFFFF.\nUneven size in Encode.\r\n");
  // An empty message still gets its period, leaving ".\n\r\n".
  EXPECT_EQ(FormatFailureReport("Exception", "m", 0, ""),
            "Exception Exception in module m at 00000000.\n\r\n");
}

TEST(RuntimeTest, DescribeFailureNamesTheClass) {
  // Each value is wrapped in an exception_ptr and handed to DescribeFailure; the module name
  // between the checked prefix and suffix is not checked.
  const auto ReportOf = [](auto Error) { return DescribeFailure(std::make_exception_ptr(Error)); };
  EXPECT_TRUE(ReportOf(ERangeError()).starts_with("Exception ERangeError in module "));
  EXPECT_TRUE(ReportOf(ERangeError()).ends_with(".\nRange check error.\r\n"));
  // A std::bad_alloc, which is not one of the runtime's classes, is reported under the name
  // EOutOfMemory.
  EXPECT_TRUE(ReportOf(std::bad_alloc()).starts_with("Exception EOutOfMemory in module "));
  EXPECT_TRUE(ReportOf(std::bad_alloc()).ends_with("\nOut of memory.\r\n"));
}

} // namespace
} // namespace md5b64
