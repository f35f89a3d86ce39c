// SPDX-License-Identifier: MIT
// MD5 of many independent messages at once: whole messages in one call, or lanes fed as
// their data arrives. Up to 16 messages are compressed together in vector lanes where the
// processor has them (AVX-512: 16, AVX2: 8 at a time), one after the other elsewhere; the
// digests are those of RFC 1321 either way.
#ifndef MD5B64_CODERS_DIGESTMANY_H
#define MD5B64_CODERS_DIGESTMANY_H

#include "coders/ByteInput.h"
#include "coders/Digest.h"
#include "coders/IdMDChainState.h"
#include "md5b64/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace md5b64 {

/// Digests[I] becomes the MD5 digest of Messages[I], for every message. Raises ERangeError,
/// with nothing written, when Digests has fewer entries than there are messages; entries past
/// them are left alone. Needs no start-up.
MD5B64_API void MD5Many(std::span<const std::span<const std::uint8_t>> Messages,
                        std::span<TDigestBytes> Digests);
/// The same for texts.
MD5B64_API void MD5Many(std::span<const std::string_view> Messages,
                        std::span<TDigestBytes> Digests);

/// A number of MD5 lanes, each digesting its own message from bytes fed in any pieces. A
/// lane holds the whole blocks it is fed until LaneBufferSize bytes of them are waiting, then
/// the lanes that have whole blocks are compressed together; so fed in turns of at most that size,
/// the lanes keep pace and go through the vector path together. Lanes start and finish their
/// messages independently. Copyable; one object is used by one thread at a time.
class MD5B64_API TMD5Lanes {
public:
  /// Bytes of whole blocks a lane holds before the lanes are compressed.
  static constexpr std::size_t LaneBufferSize = 8192;

  /// Lanes lanes, each at the start of an empty message. Raises ERangeError for no lanes.
  explicit TMD5Lanes(std::size_t Lanes = 16);

  std::size_t LaneCount() const noexcept { return FLanes.size(); }

  /// Adds Data to the message of Lane. Raises ERangeError for a lane that does not exist.
  void Update(std::size_t Lane, std::span<const std::uint8_t> Data);
  void Update(std::size_t Lane, std::string_view Data);
  /// Any other contiguous bytes (ByteInput.h).
  template <TByteInput T> void Update(std::size_t Lane, const T& Data) {
    Update(Lane, AsBytes(Data));
  }

  /// The digest of everything fed to Lane since it started; the lane then starts a new, empty
  /// message. Raises ERangeError for a lane that does not exist.
  TDigestBytes Finish(std::size_t Lane);

  /// Starts Lane on a new, empty message, dropping what it was fed.
  void Reset(std::size_t Lane);

  /// Bytes fed to Lane since it started.
  std::uint64_t Length(std::size_t Lane) const;

protected:
  /// Lane continues a message of which Length bytes (a multiple of 64) are already
  /// compressed, from the initial chaining state: what tests use to reach lengths near 2^32
  /// and 2^64.
  void ResumeLane(std::size_t Lane, std::uint64_t Length);

private:
  // Whole blocks a lane's buffer holds.
  static constexpr std::size_t LaneBlocks = LaneBufferSize / 64;

  struct TLane {
    TIdMDChainState State = InitialChainState;
    std::uint64_t Length = 0;
    std::size_t Blocks = 0;              // whole blocks waiting in the lane's buffer
    std::array<std::uint8_t, 64> Held{}; // the part of a block after them: Length % 64 bytes
  };

  TLane& At(std::size_t Lane);
  const TLane& At(std::size_t Lane) const;
  unsigned char* Buffer(std::size_t Lane) noexcept {
    return FBuffers.data() + Lane * LaneBufferSize;
  }
  /// Adds Count whole blocks at Blocks to those waiting in Lane's buffer, compressing the
  /// lanes first whenever it is full.
  void HoldBlocks(std::size_t Lane, const std::uint8_t* Blocks, std::size_t Count);
  /// Compresses every whole block held by any lane, up to 16 lanes at a time.
  void CompressHeld();

  std::vector<TLane> FLanes;
  std::vector<unsigned char> FBuffers;
};

} // namespace md5b64

#endif
