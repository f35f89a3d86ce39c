// SPDX-License-Identifier: MIT
// Crc: the one-call and incremental CRCs through the kernel dispatch, and combining.
#include "coders/Crc.h"

#include "coders/internal/CrcKernels.h"
#include "coders/internal/CrcModel.h"

namespace md5b64 {

namespace {

using internal::TCrcAlgorithm;

// Starts from 0, the CRC of no bytes, so the result equals that of a digest fed Data in one
// Update.
template <TCrcAlgorithm Algorithm>
std::uint64_t CrcOf(std::span<const std::uint8_t> Data) noexcept {
  return internal::CrcUpdate(Algorithm, 0, Data.data(), Data.size());
}

// Views the characters as bytes without copying; the span is good only as long as Text's storage
// is.
std::span<const std::uint8_t> BytesOf(std::string_view Text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

// With init and final xor equal, crc(A‖B) = crc(A)·x^(8·|B|) ⊕ crc(B) modulo P: the init's
// effect on B and the final xor of A cancel.
std::uint64_t Combine(TCrcAlgorithm Algorithm, std::uint64_t CrcA, std::uint64_t CrcB,
                      std::uint64_t LengthB) noexcept {
  const internal::TCrcModel& Model = internal::CrcModelOf(Algorithm);
  // CrcA times x^(8·LengthB), a power x^(8·2^K) for each bit K of LengthB: one product a bit.
  for (std::size_t K = 0; LengthB != 0; ++K, LengthB >>= 1)
    if ((LengthB & 1U) != 0)
      CrcA = internal::MultiplyMod(CrcA, Model.ZeroBytesPowers[K], Model.Width, Model.Poly);
  // The xor is the addition of crc(B) in the identity above; with B empty (CRC 0, length 0) the
  // result is CrcA.
  return CrcA ^ CrcB;
}

} // namespace

// The shared path returns 64 bits; the cast keeps the low 32, the width of CRC-32.
std::uint32_t CRC32Of(std::span<const std::uint8_t> Data) noexcept {
  return static_cast<std::uint32_t>(CrcOf<TCrcAlgorithm::CRC32>(Data));
}
std::uint32_t CRC32Of(std::string_view Data) noexcept {
  return CRC32Of(BytesOf(Data));
}
std::uint32_t CRC32COf(std::span<const std::uint8_t> Data) noexcept {
  return static_cast<std::uint32_t>(CrcOf<TCrcAlgorithm::CRC32C>(Data));
}
std::uint32_t CRC32COf(std::string_view Data) noexcept {
  return CRC32COf(BytesOf(Data));
}
std::uint64_t CRC64NVMEOf(std::span<const std::uint8_t> Data) noexcept {
  return CrcOf<TCrcAlgorithm::CRC64NVME>(Data);
}
std::uint64_t CRC64NVMEOf(std::string_view Data) noexcept {
  return CRC64NVMEOf(BytesOf(Data));
}

std::uint32_t CRC32Combine(std::uint32_t CrcA, std::uint32_t CrcB, std::uint64_t LengthB) noexcept {
  return static_cast<std::uint32_t>(Combine(TCrcAlgorithm::CRC32, CrcA, CrcB, LengthB));
}
std::uint32_t CRC32CCombine(std::uint32_t CrcA, std::uint32_t CrcB,
                            std::uint64_t LengthB) noexcept {
  return static_cast<std::uint32_t>(Combine(TCrcAlgorithm::CRC32C, CrcA, CrcB, LengthB));
}
std::uint64_t CRC64NVMECombine(std::uint64_t CrcA, std::uint64_t CrcB,
                               std::uint64_t LengthB) noexcept {
  return Combine(TCrcAlgorithm::CRC64NVME, CrcA, CrcB, LengthB);
}

template <TCrcAlgorithm Algorithm, class TValue>
void TCrcDigest<Algorithm, TValue>::Update(std::span<const std::uint8_t> Data) noexcept {
  // Continues from the CRC so far, so any split of the data into pieces gives the one-call value;
  // FLength is what a caller passes as LengthB when combining two digests.
  FValue = static_cast<TValue>(internal::CrcUpdate(Algorithm, FValue, Data.data(), Data.size()));
  FLength += Data.size();
}

template <TCrcAlgorithm Algorithm, class TValue>
void TCrcDigest<Algorithm, TValue>::Update(std::string_view Data) noexcept {
  Update(BytesOf(Data));
}

// Explicit instantiations matching the header's extern declarations: the members defined here are
// built for these three only.
template class TCrcDigest<TCrcAlgorithm::CRC32, std::uint32_t>;
template class TCrcDigest<TCrcAlgorithm::CRC32C, std::uint32_t>;
template class TCrcDigest<TCrcAlgorithm::CRC64NVME, std::uint64_t>;

} // namespace md5b64
