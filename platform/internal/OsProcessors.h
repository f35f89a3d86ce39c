// SPDX-License-Identifier: MIT
// How many processors the program may run on; one implementation per OS.
#ifndef MD5B64_PLATFORM_INTERNAL_OSPROCESSORS_H
#define MD5B64_PLATFORM_INTERNAL_OSPROCESSORS_H

namespace md5b64 {

/// The processors this process may be scheduled on (its affinity), or, where the system
/// cannot tell, the processors of the machine; at least 1.
unsigned OsUsableProcessors() noexcept;

} // namespace md5b64

#endif
