// SPDX-License-Identifier: MIT
// The one way to force a kernel path, for every family: every path this machine has can be
// forced, one it lacks cannot, and forcing one family leaves another's path alone.
#include "KernelPathsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace md5b64 {
namespace {

using internal::TKernelFamily;
using internal::TKernelPath;

class KernelPathsTest : public ::testing::TestWithParam<TKernelFamily> {
protected:
  TKernelFamily Other() const {
    return GetParam() == TKernelFamily::Base64 ? TKernelFamily::Md5Lanes : TKernelFamily::Base64;
  }

  test::TKernelPathGuard FGuard{GetParam()};
  test::TKernelPathGuard FOtherGuard{Other()};
};

TEST_P(KernelPathsTest, ThePathsThisMachineHasCanBeForced) {
  const TKernelFamily Family = GetParam();
  const std::vector<TKernelPath> Paths = test::KernelPaths(Family);
  ASSERT_FALSE(Paths.empty());
  EXPECT_EQ(Paths.front(), TKernelPath::Portable);
  // Unforced (the guards of other tests put back what they forced), the widest path.
  EXPECT_EQ(internal::KernelPath(Family), Paths.back());
  const TKernelPath OtherPath = internal::KernelPath(Other());
  for (TKernelPath Path : Paths) {
    ASSERT_TRUE(internal::SetKernelPath(Family, Path));
    EXPECT_EQ(internal::KernelPath(Family), Path);
    EXPECT_EQ(internal::KernelPath(Other()), OtherPath);
  }
  for (TKernelPath Path : internal::AllKernelPaths) {
    if (internal::HasKernelPath(Family, Path))
      continue;
    const TKernelPath Before = internal::KernelPath(Family);
    EXPECT_FALSE(internal::SetKernelPath(Family, Path));
    EXPECT_EQ(internal::KernelPath(Family), Before);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, KernelPathsTest,
                         ::testing::Values(TKernelFamily::Base64, TKernelFamily::Md5Lanes,
                                           TKernelFamily::Crc, TKernelFamily::Sha),
                         [](const ::testing::TestParamInfo<TKernelFamily>& Info) {
                           switch (Info.param) {
                           case TKernelFamily::Base64:
                             return std::string("Base64");
                           case TKernelFamily::Md5Lanes:
                             return std::string("Md5Lanes");
                           case TKernelFamily::Crc:
                             return std::string("Crc");
                           default:
                             return std::string("Sha");
                           }
                         });

} // namespace
} // namespace md5b64
