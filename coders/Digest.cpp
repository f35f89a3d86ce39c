// SPDX-License-Identifier: MIT
// Digest: the one-call and incremental digests, on the coders' block steps and the shared
// collector.
#include "coders/Digest.h"

#include "coders/internal/Md2Transform.h"
#include "coders/internal/MdCollector.h"
#include "coders/internal/MdCompress.h"

#include <algorithm>
#include <cstring>

namespace md5b64 {

namespace {

// MdCollect buffers partial blocks in TMdDigestState::Block, so this size must fit that 64-byte
// array; the MD4 and MD5 paths share it.
constexpr std::size_t MdBlockSize = TIdCoderMD4::BlockSize;
// The MD2 counterpart, used against the 16-byte Block of TMd2DigestState.
constexpr std::size_t Md2BlockSize = TIdCoderMD2::BlockSize;

using TCompressBlocks = void (*)(TIdMDChainState&, const unsigned char*, std::size_t) noexcept;

// This chooses the compressor at compile time, so each TMdDigest instantiation is bound to one
// function: MD5's for MD5 and MD4's for any other value.
template <internal::TMdAlgorithm Algorithm>
constexpr TCompressBlocks CompressOf =
    Algorithm == internal::TMdAlgorithm::MD5 ? internal::CompressMD5Blocks
                                             : internal::CompressMD4Blocks;

// The header's invariant is that the block fill is Length modulo the block size. For example, with
// 60 bytes held and Size 10, 4 bytes complete the held block, which is compressed, 6 bytes stay in
// Block, and Length becomes 70.
template <TCompressBlocks Compress>
void MdUpdate(internal::TMdDigestState& State, const std::uint8_t* Data,
              std::size_t Size) noexcept {
  internal::MdCollect<MdBlockSize>(State.Block.data(), State.Length, Data, Size,
                                   [&State](const std::uint8_t* Blocks, std::size_t Count) {
                                     // Each call passes Count whole blocks, which are compressed
                                     // into the chain in order.
                                     Compress(State.Chain, Blocks, Count);
                                   });
}

// The last block or two of a copy of the state; the caller's state stays as it was.
template <TCompressBlocks Compress> TDigestBytes MdFinish(internal::TMdDigestState State) noexcept {
  // Fill is the number of bytes waiting in Block; for example, Length 130 gives Fill 2. Length is
  // passed too, so that the padding can carry the message length.
  const auto Fill = static_cast<std::size_t>(State.Length % MdBlockSize);
  internal::MdPadAndCompress(State.Block.data(), Fill, State.Length,
                             [&State] { Compress(State.Chain, State.Block.data(), 1); });
  TDigestBytes Out;
  // This writes the four chain words out as the 16 digest bytes.
  internal::MdStoreDigest(State.Chain, Out.data());
  return Out;
}

// One call: whole blocks from the caller's bytes, and only the tail copied.
template <TCompressBlocks Compress>
TDigestBytes MdOneCall(const std::uint8_t* Data, std::size_t Size) noexcept {
  // Block and Length start at zero, but the default Chain is all zeros, so the initial chaining
  // state has to be set before any block is compressed.
  internal::TMdDigestState State;
  State.Chain = InitialChainState;
  MdUpdate<Compress>(State, Data, Size);
  return MdFinish<Compress>(State);
}

void Md2Blocks(internal::TMd2DigestState& State, const std::uint8_t* Blocks,
               std::size_t Count) noexcept {
  // For each 16-byte block, the checksum step runs before the transform, and both read the same
  // bytes. ChecksumLink carries the checksum's last byte from one block to the next.
  for (; Count != 0; --Count, Blocks += Md2BlockSize) {
    internal::Md2ChecksumStep(State.Checksum, State.ChecksumLink, Blocks);
    internal::Md2Transform(State.WorkArea, Blocks);
  }
}

void Md2Update(internal::TMd2DigestState& State, const std::uint8_t* Data,
               std::size_t Size) noexcept {
  internal::MdCollect<Md2BlockSize>(
      State.Block.data(), State.Length, Data, Size,
      [&State](const std::uint8_t* Blocks, std::size_t Count) { Md2Blocks(State, Blocks, Count); });
}

TDigestBytes Md2Finish(internal::TMd2DigestState State) noexcept {
  const auto Fill = static_cast<std::size_t>(State.Length % Md2BlockSize);
  // The finisher gets the running checksum. Each block it has filled goes through Md2Blocks from
  // State.Block, one at a time.
  internal::Md2PadAndFinish(State.Block.data(), Fill, State.Checksum,
                            [&State] { Md2Blocks(State, State.Block.data(), 1); });
  TDigestBytes Out;
  // The digest is the first 16 of the 48 work-area bytes.
  std::copy_n(State.WorkArea.begin(), Out.size(), Out.begin());
  return Out;
}

// This reads a text's chars as bytes in place, with no copy.
const std::uint8_t* BytesOf(std::string_view Data) noexcept {
  return reinterpret_cast<const std::uint8_t*>(Data.data());
}

} // namespace

TDigestBytes MD5Of(std::span<const std::uint8_t> Data) noexcept {
  return MdOneCall<internal::CompressMD5Blocks>(Data.data(), Data.size());
}
TDigestBytes MD5Of(std::string_view Data) noexcept {
  return MdOneCall<internal::CompressMD5Blocks>(BytesOf(Data), Data.size());
}
TDigestBytes MD4Of(std::span<const std::uint8_t> Data) noexcept {
  return MdOneCall<internal::CompressMD4Blocks>(Data.data(), Data.size());
}
TDigestBytes MD4Of(std::string_view Data) noexcept {
  return MdOneCall<internal::CompressMD4Blocks>(BytesOf(Data), Data.size());
}
TDigestBytes MD2Of(std::span<const std::uint8_t> Data) noexcept {
  // Unlike MD4 and MD5, a value-initialized MD2 state is already the start of a message, as
  // TMD2Digest::Reset also relies on.
  internal::TMd2DigestState State;
  Md2Update(State, Data.data(), Data.size());
  return Md2Finish(State);
}
TDigestBytes MD2Of(std::string_view Data) noexcept {
  return MD2Of(std::span<const std::uint8_t>(BytesOf(Data), Data.size()));
}

template <internal::TMdAlgorithm Algorithm>
void TMdDigest<Algorithm>::Update(std::span<const std::uint8_t> Data) noexcept {
  MdUpdate<CompressOf<Algorithm>>(FState, Data.data(), Data.size());
}
template <internal::TMdAlgorithm Algorithm>
void TMdDigest<Algorithm>::Update(std::string_view Data) noexcept {
  MdUpdate<CompressOf<Algorithm>>(FState, BytesOf(Data), Data.size());
}
// This zeroes the block and length, then sets the chain, in the same order as MdOneCall.
template <internal::TMdAlgorithm Algorithm> void TMdDigest<Algorithm>::Reset() noexcept {
  FState = {};
  FState.Chain = InitialChainState;
}
template <internal::TMdAlgorithm Algorithm>
TDigestBytes TMdDigest<Algorithm>::Finish() const noexcept {
  // FState is passed by value, which is what lets Finish be const and lets more pieces follow.
  return MdFinish<CompressOf<Algorithm>>(FState);
}

// These definitions match the extern template declarations in the header, so the members are
// compiled only here.
template class TMdDigest<internal::TMdAlgorithm::MD5>;
template class TMdDigest<internal::TMdAlgorithm::MD4>;

void TMD2Digest::Update(std::span<const std::uint8_t> Data) noexcept {
  Md2Update(FState, Data.data(), Data.size());
}
void TMD2Digest::Update(std::string_view Data) noexcept {
  Md2Update(FState, BytesOf(Data), Data.size());
}
TDigestBytes TMD2Digest::Finish() const noexcept {
  return Md2Finish(FState);
}

} // namespace md5b64
