// SPDX-License-Identifier: MIT
// What the Base64 path tests share: every kernel path this machine has, and a guard that puts
// the path back after a test forced one.
#ifndef MD5B64_TESTS_BASE64PATHSTEST_H
#define MD5B64_TESTS_BASE64PATHSTEST_H

#include "coders/internal/Base64Blocks.h"

#include <string>
#include <vector>

namespace md5b64::test {

inline std::vector<internal::TBase64Path> Base64Paths() {
  using internal::TBase64Path;
  std::vector<TBase64Path> Paths;
  for (TBase64Path Path : {TBase64Path::Portable, TBase64Path::Avx2, TBase64Path::Avx512Vbmi})
    if (internal::HasBase64Path(Path))
      Paths.push_back(Path);
  return Paths;
}

inline std::string Base64PathName(internal::TBase64Path Path) {
  switch (Path) {
  case internal::TBase64Path::Avx512Vbmi:
    return "AVX-512 VBMI";
  case internal::TBase64Path::Avx2:
    return "AVX2";
  default:
    return "plain";
  }
}

/// Puts back the path that was in use when it was made.
class TBase64PathGuard {
public:
  TBase64PathGuard() : FSaved(internal::Base64Path()) {}
  ~TBase64PathGuard() { internal::SetBase64Path(FSaved); }
  TBase64PathGuard(const TBase64PathGuard&) = delete;
  TBase64PathGuard& operator=(const TBase64PathGuard&) = delete;

private:
  internal::TBase64Path FSaved;
};

} // namespace md5b64::test

#endif
