// SPDX-License-Identifier: MIT
// The global operator new and delete of the faulty programs: blocks from malloc, and a say
// in which allocation fails, as memory running out would.
#ifndef MD5B64_TESTS_REPLACEDALLOCATOR_H
#define MD5B64_TESTS_REPLACEDALLOCATOR_H

namespace md5b64::test {

/// Defined by the program that links ReplacedAllocator.cpp: true when the allocation now
/// being made is to fail with std::bad_alloc.
bool AllocationFails() noexcept;

} // namespace md5b64::test

#endif
