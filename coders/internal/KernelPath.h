// SPDX-License-Identifier: MIT
// KernelPath: the one list of vector paths, shared by the Base64 blocks, the MD5 lanes, the
// CRCs and SHA, and the one choice among them: the processor asked once, the widest path each
// family has taken unless a test or benchmark forced another. Each kernel stays in its family's
// files; only the choice is here.
#ifndef MD5B64_CODERS_INTERNAL_KERNELPATH_H
#define MD5B64_CODERS_INTERNAL_KERNELPATH_H

// The tests call these directly: a shared library exports them, though the header is not
// installed.
#include "md5b64/Export.h"

namespace md5b64::internal {

/// The families of kernels that choose a path.
enum class TKernelFamily { Base64, Md5Lanes, Crc, Sha };

/// The paths, least preferred first: a family takes the last one it has. Portable runs on every
/// build; Avx512 is the family's AVX-512 kernel (the Base64 one needs VBMI beside AVX-512F and BW).
/// Pclmul and Vpclmul are the CRCs' carry-less multiplication in 128-bit vectors (with SSE4.1)
/// and in 512-bit ones (with AVX-512F, VL and BW). ShaExtensions is the x86 SHA instructions
/// (with SSSE3 and SSE4.1), the Sha family's only other path.
enum class TKernelPath { Portable, Avx2, Avx512, Pclmul, Vpclmul, ShaExtensions };

/// Every path, least preferred first.
inline constexpr TKernelPath AllKernelPaths[] = {TKernelPath::Portable, TKernelPath::Avx2,
                                                 TKernelPath::Avx512,   TKernelPath::Pclmul,
                                                 TKernelPath::Vpclmul,  TKernelPath::ShaExtensions};

/// Whether this build and this processor run Family's kernel for Path.
MD5B64_API bool HasKernelPath(TKernelFamily Family, TKernelPath Path) noexcept;

/// The path Family takes: the widest it has, asked on first use, unless SetKernelPath chose
/// another.
MD5B64_API TKernelPath KernelPath(TKernelFamily Family) noexcept;

/// For tests and benchmarks only: makes Family take Path, a narrower one too, from now on,
/// for every thread. False, with nothing changed, where Path cannot run. No program calls it.
MD5B64_API bool SetKernelPath(TKernelFamily Family, TKernelPath Path) noexcept;

} // namespace md5b64::internal

#endif
