// SPDX-License-Identifier: MIT
#include "ReplacedAllocator.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t Size) {
  if (md5b64::test::AllocationFails())
    throw std::bad_alloc();
  if (void* Block = std::malloc(Size == 0 ? 1 : Size))
    return Block;
  throw std::bad_alloc();
}

// The replacements take their blocks from malloc, so free is the matching release; gcc
// sees only the operator new at the call site where it inlines these.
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
