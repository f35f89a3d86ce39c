// SPDX-License-Identifier: MIT
// What the tests of md5b64sum from outside share: a folder of their own for each test, files
// written into it, and scripts run there with the programs at hand.
#ifndef MD5B64_TESTS_MD5B64SUM_PROGRAMFIXTURE_H
#define MD5B64_TESTS_MD5B64SUM_PROGRAMFIXTURE_H

#include "ProcessRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace md5b64::test {

class TSumProgramFixture : public ::testing::Test {
protected:
  void SetUp() override {
    char Template[] = "/tmp/md5b64sum-test-XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    FDir = Template;
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  void Write(const std::string& Name, const std::string& Bytes) const {
    std::ofstream File(FDir + "/" + Name, std::ios::binary);
    File << Bytes;
    ASSERT_TRUE(File.good()) << Name;
  }

  // Runs Script under sh in the test's folder: $S is md5b64sum, $F the program with memory
  // failing (tests/md5b64sum/FaultyProgram.cpp), "$@" the arguments.
  TRunResult Shell(const std::string& Script, const std::vector<std::string>& Args = {},
                   TStdOutTarget Target = TStdOutTarget::Pipe) const {
    std::vector<std::string> All = {"-c",
                                    "cd \"$1\" || exit 99; S=\"$2\"; F=\"$3\"; shift 3; " + Script,
                                    "sh",
                                    FDir,
                                    MD5B64SUM_PROGRAM,
                                    MD5B64SUM_FAULTY_PROGRAM};
    All.insert(All.end(), Args.begin(), Args.end());
    return RunProcess("/bin/sh", All, Target);
  }

  std::string FDir;
};

} // namespace md5b64::test

#endif
