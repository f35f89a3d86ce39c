// SPDX-License-Identifier: MIT
// Files digested on several threads, their steps run in order.
#include "md5b64sum/Jobs.h"
#include "SumTestData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace md5b64 {
namespace {

// Steps run in the order they were added and on the thread that added them, whatever order
// the workers finish in: the million 'a's come first, the small files after it are done
// long before. Lanes (the plain forms) and whole files (ETags, here of one part) alike.
TEST(SumJobsTest, StepsRunInTheirOrderOnTheAddingThread) {
  for (const auto& File : JobFiles) {
    std::ofstream Out(File.Name, std::ios::binary);
    Out << File.Bytes;
    ASSERT_TRUE(Out.good());
  }
  std::vector<std::string> Names;
  std::vector<std::string> Expected;
  for (std::size_t Round = 0; Round < 6; ++Round) {
    for (const auto& File : JobFiles) {
      Names.emplace_back(File.Name);
      Expected.push_back(std::string(File.Name) + " " + File.Hex);
    }
    Names.emplace_back("no-such-file.sum-test");
    Expected.emplace_back("no-such-file.sum-test error");
  }
  for (const TSumForm Form : {TSumForm::Hex, TSumForm::ETag}) {
    for (const std::size_t Threads : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
      SCOPED_TRACE(std::to_string(Threads) + (Form == TSumForm::ETag ? " etag" : " hex"));
      std::vector<std::string> Seen;
      std::vector<std::string> Wanted;
      bool OnThisThread = true;
      const std::thread::id Caller = std::this_thread::get_id();
      {
        TSumJobs Jobs(Threads, Form, PlainParts(1ull << 30));
        for (std::size_t Index = 0; Index < Names.size(); ++Index) {
          const std::string& Name = Names[Index];
          Jobs.Add(Name, [&, Name](const TSumResult& Result) {
            OnThisThread = OnThisThread && std::this_thread::get_id() == Caller;
            Seen.push_back(Name + " " +
                           (Result.Error != 0 ? "error" : DigestText(Result.Digest, Form)));
          });
          Wanted.push_back(Expected[Index]);
          if (Index % 5 == 0) {
            Jobs.Add([&, Index] { Seen.push_back("step " + std::to_string(Index)); });
            Wanted.push_back("step " + std::to_string(Index));
          }
        }
        Jobs.Drain();
      }
      EXPECT_EQ(Seen, Wanted);
      EXPECT_TRUE(OnThisThread);
    }
  }
  // The Base64 form, for the two digests whose Base64 is in RFC 4648's alphabet by hand.
  std::vector<std::string> Seen;
  {
    TSumJobs Jobs(3, TSumForm::Base64, PlainParts(0));
    for (const char* Name : {"jobs-a.sum-test", "jobs-0.sum-test", "jobs-2.sum-test"})
      Jobs.Add(Name, [&](const TSumResult& Result) {
        Seen.push_back(DigestText(Result.Digest, TSumForm::Base64));
      });
    Jobs.Drain();
  }
  EXPECT_EQ(Seen[1], "1B2M2Y8AsgTpgAmY7PhCfg==");
  EXPECT_EQ(Seen[2], "kAFQmDzST7DWlj99KOF/cg==");
  for (const auto& File : JobFiles)
    std::remove(File.Name);
}

} // namespace
} // namespace md5b64
