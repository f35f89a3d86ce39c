// SPDX-License-Identifier: MIT
// md5b64sum without --check: a line with the digest of each file.
#ifndef MD5B64_MD5B64SUM_FILESUMS_H
#define MD5B64_MD5B64SUM_FILESUMS_H

#include "md5b64sum/Run.h"

#include <string>

namespace md5b64 {

/// Adds to the run the digest of Name ("-": standard input) and the writing of its line, or
/// of the error that reading it gave.
void SumFile(TSumRun& Run, const std::string& Name);

} // namespace md5b64

#endif
