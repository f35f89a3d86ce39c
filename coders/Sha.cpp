// SPDX-License-Identifier: MIT
// Sha: the one-call and incremental SHA digests, on the shared block collector and pad.
#include "coders/Sha.h"

#include "coders/internal/MdCollector.h"
#include "coders/internal/ShaBlocks.h"

namespace md5b64 {

namespace {

using internal::TShaAlgorithm;

// TShaOf pairs each algorithm with its initial chain and its block function. Only SHA1 and SHA256
// are specialised, so any other algorithm fails to compile where it is first used.
template <TShaAlgorithm Algorithm> struct TShaOf;
template <> struct TShaOf<TShaAlgorithm::SHA1> {
  static constexpr const internal::TSha1Chain& Initial = internal::Sha1InitialChain;
  static constexpr auto* Blocks = internal::Sha1Blocks;
};
template <> struct TShaOf<TShaAlgorithm::SHA256> {
  static constexpr const internal::TSha256Chain& Initial = internal::Sha256InitialChain;
  static constexpr auto* Blocks = internal::Sha256Blocks;
};

// The number of chain words in the state is taken from the length of the algorithm's initial chain
// array.
template <TShaAlgorithm Algorithm>
using TState = internal::TShaDigestState<TShaOf<Algorithm>::Initial.size()>;
template <TShaAlgorithm Algorithm> using TBytes = typename TShaDigest<Algorithm>::TBytes;

template <TShaAlgorithm Algorithm>
void ShaUpdate(TState<Algorithm>& State, const std::uint8_t* Data, std::size_t Size) noexcept {
  // The block size is 64 bytes. The lambda gets a pointer and a count of whole blocks and changes
  // only State.Chain.
  internal::MdCollect<64>(State.Block.data(), State.Length, Data, Size,
                          [&State](const std::uint8_t* Blocks, std::size_t Count) {
                            TShaOf<Algorithm>::Blocks(State.Chain, Blocks, Count);
                          });
}

// The last block or two of a copy of the state; the caller's state stays as it was.
template <TShaAlgorithm Algorithm> TBytes<Algorithm> ShaFinish(TState<Algorithm> State) noexcept {
  // Fill is the number of bytes still waiting in State.Block. For example, a Length of 130 gives a
  // Fill of 2, because two whole blocks were already compressed.
  const auto Fill = static_cast<std::size_t>(State.Length % 64);
  // Each time the padder asks, the lambda compresses the one block held in State.Block. The
  // message length goes in big-endian, as SHA requires.
  internal::MdPadAndCompress(
      State.Block.data(), Fill, State.Length,
      [&State] { TShaOf<Algorithm>::Blocks(State.Chain, State.Block.data(), 1); },
      internal::TLengthOrder::BigEndian);
  // Each word most significant byte first (FIPS 180-4, section 3.1).
  TBytes<Algorithm> Out;
  for (std::size_t I = 0; I < Out.size(); ++I)
    Out[I] = static_cast<std::uint8_t>(State.Chain[I / 4] >> (24 - 8 * (I % 4)));
  return Out;
}

// One call: whole blocks from the caller's bytes, and only the tail copied.
template <TShaAlgorithm Algorithm>
TBytes<Algorithm> ShaOneCall(const std::uint8_t* Data, std::size_t Size) noexcept {
  TState<Algorithm> State;
  // The state is value-initialised first, so the block and the length start empty. Reset follows
  // the same two steps.
  State.Chain = TShaOf<Algorithm>::Initial;
  ShaUpdate<Algorithm>(State, Data, Size);
  return ShaFinish<Algorithm>(State);
}

// The string's bytes are reinterpreted as unsigned bytes in place, without a copy.
const std::uint8_t* BytesOf(std::string_view Data) noexcept {
  return reinterpret_cast<const std::uint8_t*>(Data.data());
}

} // namespace

TSha1Bytes SHA1Of(std::span<const std::uint8_t> Data) noexcept {
  return ShaOneCall<TShaAlgorithm::SHA1>(Data.data(), Data.size());
}
TSha1Bytes SHA1Of(std::string_view Data) noexcept {
  return ShaOneCall<TShaAlgorithm::SHA1>(BytesOf(Data), Data.size());
}
TSha256Bytes SHA256Of(std::span<const std::uint8_t> Data) noexcept {
  return ShaOneCall<TShaAlgorithm::SHA256>(Data.data(), Data.size());
}
TSha256Bytes SHA256Of(std::string_view Data) noexcept {
  return ShaOneCall<TShaAlgorithm::SHA256>(BytesOf(Data), Data.size());
}

template <TShaAlgorithm Algorithm>
void TShaDigest<Algorithm>::Update(std::span<const std::uint8_t> Data) noexcept {
  ShaUpdate<Algorithm>(FState, Data.data(), Data.size());
}
template <TShaAlgorithm Algorithm>
void TShaDigest<Algorithm>::Update(std::string_view Data) noexcept {
  ShaUpdate<Algorithm>(FState, BytesOf(Data), Data.size());
}
template <TShaAlgorithm Algorithm> void TShaDigest<Algorithm>::Reset() noexcept {
  // Clearing the whole state first drops the old length and block. Without it, the previous input
  // would carry into the next digest.
  FState = {};
  FState.Chain = TShaOf<Algorithm>::Initial;
}
template <TShaAlgorithm Algorithm>
typename TShaDigest<Algorithm>::TBytes TShaDigest<Algorithm>::Finish() const noexcept {
  // Finish works on a copy of the state, so it can be called again and Update can continue after
  // it.
  return ShaFinish<Algorithm>(FState);
}

// The members are defined only in this file, so these two instantiations are the only ones other
// files can link against.
template class TShaDigest<TShaAlgorithm::SHA1>;
template class TShaDigest<TShaAlgorithm::SHA256>;

} // namespace md5b64
