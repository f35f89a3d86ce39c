// SPDX-License-Identifier: MIT
// md5b64sum: Base64 MD5 digests of files and standard input, and checking lists of them.
#include "md5b64sum/Program.h"
#include "platform/internal/OsArguments.h"

#ifdef _WIN32
extern "C" {
// MinGW's C runtime reads this before main: 0 keeps it from expanding wildcards into argv
// in the ANSI code page; the program splits and expands its wide command line itself.
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
  return md5b64::RunSum(md5b64::OsProgramArguments(argc, argv));
}
