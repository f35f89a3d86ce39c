// SPDX-License-Identifier: MIT
// md5b64sum with memory running out at a chosen allocation. Used by the program tests only.
// The environment chooses, so that the arguments stay the program's own:
//   MD5B64SUM_FAIL_ALLOCATION=N  the Nth allocation after main is reached fails (1 is the
//                                first); none fails when unset
//   MD5B64SUM_FAIL_FROM_THEN=1   every allocation from the Nth on fails, as when memory
//                                stays exhausted
//   MD5B64SUM_COUNT_TO=FILE      the number of allocations made is written to FILE at the end
// Allocations are counted on every thread, so with several threads the Nth is not the same
// one on every run.
#include "ReplacedAllocator.h"
#include "md5b64sum/Program.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<bool> Counting{false};
std::atomic<unsigned long long> Allocations{0};
unsigned long long FailAt = 0; // 0: none
bool FailFromThen = false;

} // namespace

bool md5b64::test::AllocationFails() noexcept {
  if (!Counting.load(std::memory_order_relaxed))
    return false;
  const unsigned long long Number = Allocations.fetch_add(1, std::memory_order_relaxed) + 1;
  return FailAt != 0 && (Number == FailAt || (FailFromThen && Number > FailAt));
}

int main(int argc, char** argv) {
  if (const char* At = std::getenv("MD5B64SUM_FAIL_ALLOCATION"))
    FailAt = std::strtoull(At, nullptr, 10);
  FailFromThen = std::getenv("MD5B64SUM_FAIL_FROM_THEN") != nullptr;
  const char* CountTo = std::getenv("MD5B64SUM_COUNT_TO");
  std::vector<std::string> Args;
  for (int Index = 1; Index < argc; ++Index)
    Args.emplace_back(argv[Index]);
  Counting = true;
  const int Status = md5b64::RunSum(Args);
  Counting = false;
  if (CountTo != nullptr)
    if (std::FILE* File = std::fopen(CountTo, "w")) {
      std::fprintf(File, "%llu\n", Allocations.load());
      std::fclose(File);
    }
  return Status;
}
