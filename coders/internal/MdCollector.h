// SPDX-License-Identifier: MIT
// MdCollector: how MD2, MD4 and MD5 gather bytes into blocks and end a message: the held
// part of a block, the count of bytes fed, the pad with the length (MD4/MD5) or the checksum
// block (MD2). The block functions stay with each user, so that each keeps its own hot loop.
// Its users: the one-call and incremental digests and the MD5 lanes; the classic coders
// gather in their base's chunk and share only the endings.
#ifndef MD5B64_CODERS_INTERNAL_MDCOLLECTOR_H
#define MD5B64_CODERS_INTERNAL_MDCOLLECTOR_H

#include "coders/IdCoderMessageDigest.h"
#include "coders/internal/MdCompress.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace md5b64::internal {

/// Adds Size bytes at Data to a message of Length bytes so far, of which the last
/// Length % BlockSize wait at Held. Blocks(Start, Count) takes Count whole blocks at Start:
/// the held block once it fills, then every whole block of Data in one run, straight from the
/// caller's bytes. What is left of Data waits at Held.
template <std::size_t BlockSize, class TBlocks>
void MdCollect(std::uint8_t* Held, std::uint64_t& Length, const std::uint8_t* Data,
               std::size_t Size, TBlocks&& Blocks) noexcept {
  if (Size == 0)
    return;
  const auto Fill = static_cast<std::size_t>(Length % BlockSize);
  Length += Size; // modulo 2^64, as the bit length is (RFC 1321, section 3.2)
  if (Fill != 0) {
    const std::size_t Take = std::min(BlockSize - Fill, Size);
    std::memcpy(Held + Fill, Data, Take);
    if (Fill + Take < BlockSize)
      return;
    Blocks(static_cast<const std::uint8_t*>(Held), std::size_t{1});
    Data += Take;
    Size -= Take;
  }
  if (const std::size_t Whole = Size / BlockSize; Whole != 0) {
    Blocks(Data, Whole);
    Data += Whole * BlockSize;
    Size -= Whole * BlockSize;
  }
  if (Size != 0)
    std::memcpy(Held, Data, Size);
}

/// The byte order of the length that ends the pad: MD4's and MD5's least significant byte
/// first, SHA's most significant first.
enum class TLengthOrder { LittleEndian, BigEndian };

/// RFC 1320/1321, sections 3.1 and 3.2: completes the Fill (< 64) message bytes held at the
/// start of the 64-byte Block with a 1 bit, zeros and the message length in bits, and hands
/// the one or two blocks this makes to CompressBlock, which reads Block. SHA-1 and SHA-256
/// pad the same way, with the length in the other byte order.
template <class TCompressBlock>
void MdPadAndCompress(unsigned char* Block, std::size_t Fill, std::uint64_t MessageBytes,
                      TCompressBlock&& CompressBlock,
                      TLengthOrder Order = TLengthOrder::LittleEndian) {
  // Section 3.2: the length before padding, in bits, modulo 2^64.
  const std::uint64_t BitLength = MessageBytes * 8U;
  Block[Fill++] = 0x80;
  if (Fill > 56) {
    // No room for the length after the 1 bit: it goes into a block of its own.
    std::memset(Block + Fill, 0, 64 - Fill);
    CompressBlock();
    Fill = 0;
  }
  std::memset(Block + Fill, 0, 56 - Fill);
  for (std::size_t I = 0; I < 8; ++I) {
    const std::size_t Shift = Order == TLengthOrder::LittleEndian ? 8 * I : 56 - 8 * I;
    Block[56 + I] = static_cast<unsigned char>(BitLength >> Shift);
  }
  CompressBlock();
}

/// RFC 1320/1321, section 3.5: A, B, C, D, each least significant byte first.
inline void MdStoreDigest(const TIdMDChainState& State, unsigned char* Out) noexcept {
  for (std::size_t I = 0; I < State.size(); ++I)
    StoreLE32(Out + 4 * I, State[I]);
}

/// RFC 1319, sections 3.1 and 3.2: completes the Fill (< 16) message bytes at the start of
/// the 16-byte Block with n bytes of value n (a whole block of 16 when the message fills its
/// blocks exactly) and hands it to Step; then hands Step the checksum, as that block's step
/// left it, as the last block. Step reads Block and runs the checksum step and the transform.
template <class TStep>
void Md2PadAndFinish(std::uint8_t* Block, std::size_t Fill,
                     const std::array<std::uint8_t, 16>& Checksum, TStep&& Step) {
  const auto Pad = static_cast<std::uint8_t>(16 - Fill);
  std::fill(Block + Fill, Block + 16, Pad);
  Step();
  std::copy(Checksum.begin(), Checksum.end(), Block);
  Step();
}

/// RFC 1319, section 3.2, in the form of the RFC's reference code: each checksum byte is
/// combined with its old value. (The prose's plain assignment does not give the digests of
/// appendix A.5.)
inline void Md2ChecksumStep(std::array<std::uint8_t, 16>& Checksum, std::uint8_t& Link,
                            const std::uint8_t* Block) noexcept {
  for (std::size_t I = 0; I < 16; ++I) {
    Checksum[I] ^= PiSubstitution[Block[I] ^ Link];
    Link = Checksum[I];
  }
}

} // namespace md5b64::internal

#endif
