// SPDX-License-Identifier: MIT
// ShaDispatch: the SHA blocks through the path KernelPath chose for the Sha family.
#include "coders/internal/KernelPath.h"
#include "coders/internal/ShaBlocks.h"

// The build defines MD5B64_SHA_X86 where it compiles the kernel of the SHA extensions.
#ifndef MD5B64_SHA_X86
#define MD5B64_SHA_X86 0
#endif

namespace md5b64::internal {

void Sha1Blocks(TSha1Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept {
#if MD5B64_SHA_X86
  if (KernelPath(TKernelFamily::Sha) == TKernelPath::ShaExtensions)
    return Sha1BlocksX86(Chain, Blocks, Count);
#endif
  Sha1BlocksPortable(Chain, Blocks, Count);
}

void Sha256Blocks(TSha256Chain& Chain, const std::uint8_t* Blocks, std::size_t Count) noexcept {
#if MD5B64_SHA_X86
  if (KernelPath(TKernelFamily::Sha) == TKernelPath::ShaExtensions)
    return Sha256BlocksX86(Chain, Blocks, Count);
#endif
  Sha256BlocksPortable(Chain, Blocks, Count);
}

} // namespace md5b64::internal
