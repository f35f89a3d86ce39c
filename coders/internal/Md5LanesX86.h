// SPDX-License-Identifier: MIT
// What the x86 lane kernels share: where each lane reads, the block an idle lane reads, and
// the prefetch ahead of each lane.
#ifndef MD5B64_CODERS_INTERNAL_MD5LANESX86_H
#define MD5B64_CODERS_INTERNAL_MD5LANESX86_H

#include "coders/internal/Md5Lanes.h"

#include <cstddef>
#include <cstdint>
#include <xmmintrin.h>

namespace md5b64::internal {

/// What an idle lane reads: its results are thrown away.
alignas(64) inline constexpr unsigned char IdleBlock[64] = {};

/// The processor's own prefetching follows few of sixteen streams at once, so each lane asks
/// for its data this many blocks ahead (measured: 1 MiB messages, 5.5x the single stream
/// without, 6.4x with, for the AVX-512 lanes).
inline constexpr std::size_t PrefetchBlocks = 8;

// What follows is always inlined: each kernel's file is built for its own instruction set,
// and one out-of-line copy shared by both could carry the wider one.

/// The address is made as an integer, since it may lie past the message; a prefetch never
/// faults. An idle lane's stride is 0.
[[gnu::always_inline]] inline void PrefetchAhead(const unsigned char* Next,
                                                 std::size_t Stride) noexcept {
  const std::uintptr_t Ahead = reinterpret_cast<std::uintptr_t>(Next) + PrefetchBlocks * Stride;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the address may lie past the message, see above.
  _mm_prefetch(reinterpret_cast<const char*>(Ahead), _MM_HINT_T0);
}

/// Where each lane reads its next block and how far it moves on after it: an active lane
/// through its message, an idle one staying on IdleBlock.
class TLaneCursors {
public:
  [[gnu::always_inline]] TLaneCursors(const unsigned char* const* Data,
                                      TMd5LaneMask Active) noexcept {
    for (std::size_t L = 0; L < Md5LaneCount; ++L) {
      const bool On = (Active >> L & 1U) != 0;
      FNext[L] = On ? Data[L] : IdleBlock;
      FStride[L] = On ? 64 : 0;
    }
  }
  /// Lane L's next block; asks for the data ahead and moves past the block.
  [[gnu::always_inline]] const unsigned char* Take(std::size_t L) noexcept {
    const unsigned char* Block = FNext[L];
    PrefetchAhead(Block, FStride[L]);
    FNext[L] += FStride[L];
    return Block;
  }

private:
  const unsigned char* FNext[Md5LaneCount];
  std::size_t FStride[Md5LaneCount];
};

} // namespace md5b64::internal

#endif
