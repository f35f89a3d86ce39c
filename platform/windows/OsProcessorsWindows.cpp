// SPDX-License-Identifier: MIT
#include "platform/internal/OsProcessors.h"

#include <windows.h>

#include <bit>
#include <thread>

namespace md5b64 {

unsigned OsUsableProcessors() noexcept {
  // The mask covers the process's processor group, which is what its threads run on.
  DWORD_PTR Process = 0;
  DWORD_PTR System = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &Process, &System) != 0 && Process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(Process)));
  const unsigned Machine = std::thread::hardware_concurrency();
  return Machine > 0 ? Machine : 1;
}

} // namespace md5b64
