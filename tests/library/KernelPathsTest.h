// SPDX-License-Identifier: MIT
// What the kernel path tests share: every path this machine has for a family, and a guard
// that puts the family's path back after a test forced one.
#ifndef MD5B64_TESTS_KERNELPATHSTEST_H
#define MD5B64_TESTS_KERNELPATHSTEST_H

#include "coders/internal/KernelPath.h"

#include <string>
#include <vector>

namespace md5b64::test {

/// The paths this build and processor run for Family, narrowest first.
inline std::vector<internal::TKernelPath> KernelPaths(internal::TKernelFamily Family) {
  std::vector<internal::TKernelPath> Paths;
  for (internal::TKernelPath Path : internal::AllKernelPaths)
    if (internal::HasKernelPath(Family, Path))
      Paths.push_back(Path);
  return Paths;
}

inline std::string KernelPathName(internal::TKernelPath Path) {
  switch (Path) {
  case internal::TKernelPath::Avx512:
    return "AVX-512";
  case internal::TKernelPath::Avx2:
    return "AVX2";
  case internal::TKernelPath::Pclmul:
    return "PCLMULQDQ";
  case internal::TKernelPath::Vpclmul:
    return "VPCLMULQDQ";
  case internal::TKernelPath::ShaExtensions:
    return "SHA extensions";
  default:
    return "plain";
  }
}

/// Puts back the path Family took when it was made.
class TKernelPathGuard {
public:
  explicit TKernelPathGuard(internal::TKernelFamily Family)
      : FFamily(Family), FSaved(internal::KernelPath(Family)) {}
  ~TKernelPathGuard() { internal::SetKernelPath(FFamily, FSaved); }
  TKernelPathGuard(const TKernelPathGuard&) = delete;
  TKernelPathGuard& operator=(const TKernelPathGuard&) = delete;

private:
  internal::TKernelFamily FFamily;
  internal::TKernelPath FSaved;
};

} // namespace md5b64::test

#endif
