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

void* operator new(std::size_t Size) {
  if (Counting.load(std::memory_order_relaxed)) {
    const unsigned long long Number = Allocations.fetch_add(1, std::memory_order_relaxed) + 1;
    if (FailAt != 0 && (Number == FailAt || (FailFromThen && Number > FailAt)))
      throw std::bad_alloc();
  }
  if (void* Block = std::malloc(Size == 0 ? 1 : Size))
    return Block;
  throw std::bad_alloc();
}

// The replacement takes its blocks from malloc, so free is the matching release.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* Block) noexcept {
  std::free(Block);
}

void operator delete(void* Block, std::size_t) noexcept {
  std::free(Block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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
