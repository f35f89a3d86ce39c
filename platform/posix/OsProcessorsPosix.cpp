// SPDX-License-Identifier: MIT
#include "platform/internal/OsProcessors.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace md5b64 {

unsigned OsUsableProcessors() noexcept {
#ifdef __linux__
  // A container or taskset may allow fewer processors than the machine has.
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (::sched_getaffinity(0, sizeof Set, &Set) == 0) {
    const int Count = CPU_COUNT(&Set);
    if (Count > 0)
      return static_cast<unsigned>(Count);
  }
#endif
  const unsigned Machine = std::thread::hardware_concurrency();
  return Machine > 0 ? Machine : 1;
}

} // namespace md5b64
