// SPDX-License-Identifier: MIT
// Choosing among the vector kernels of one family: the processor's features as the C library
// found them, and the widest path the build and the processor both have, asked once.
#ifndef MD5B64_CODERS_INTERNAL_KERNELCHOICE_H
#define MD5B64_CODERS_INTERNAL_KERNELCHOICE_H

#include <atomic>

// glibc's feature checks are declared with C's _Bool, which g++ takes in C++ and clang++ does
// not; clang uses its own check. The C library has asked the processor at start-up already.
// The compiler's own check would link a start-up step that asks again, a dozen CPUID
// instructions, each of which a virtual machine answers slowly: about a tenth of a whole run
// of the program.
#if defined(__x86_64__) || defined(__i386__)
#if defined(__GLIBC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define MD5B64_CPU_HAS(Feature, Name) CPU_FEATURE_ACTIVE(Feature)
#else
#define MD5B64_CPU_HAS(Feature, Name) __builtin_cpu_supports(Name)
#endif
#endif

namespace md5b64::internal {

/// The path a family of kernels takes. TPath is an enumeration with a Portable path that
/// every build runs; Has tells whether this build and processor run a path; Widest lists
/// the other paths, widest first. Only the dispatch files, built without vector flags,
/// include this.
template <class TPath, bool (*Has)(TPath) noexcept, TPath... Widest> class TKernelChoice {
public:
  /// The widest path there is, unless a test chose another.
  TPath Path() noexcept {
    int Chosen = FChosen.load(std::memory_order_relaxed);
    if (Chosen < 0) {
      Chosen = static_cast<int>(Find());
      FChosen.store(Chosen, std::memory_order_relaxed);
    }
    return static_cast<TPath>(Chosen);
  }

  /// Takes Path from now on; false, with nothing changed, where it cannot run.
  bool Choose(TPath Path) noexcept {
    if (!Has(Path))
      return false;
    FChosen.store(static_cast<int>(Path), std::memory_order_relaxed);
    return true;
  }

private:
  static TPath Find() noexcept {
    for (TPath Path : {Widest...})
      if (Has(Path))
        return Path;
    return TPath::Portable;
  }

  // -1 until the first use. Asking twice gives the same answer, so two threads that both
  // find -1 do no harm.
  std::atomic<int> FChosen{-1};
};

} // namespace md5b64::internal

#endif
