// SPDX-License-Identifier: MIT
#include "md5b64sum/Algorithms.h"

#include <array>

namespace md5b64 {

namespace {

// Keeps one row per summed algorithm with its name, digest size in bytes and the checksum types it
// offers. Each lookup indexes the table by the enum's value. Names and checksum types are matched
// ignoring ASCII letter case, and digests are created by handing the row's name to CreateDigest.
struct TAlgorithmEntry {
  TSumAlgorithm Algorithm;
  std::string_view Name;
  std::size_t Size;
  bool Composite;
  bool FullObject;
};

// Rows must stay in the enum's order, since EntryOf uses the enum value as the index; the last two
// flags are Composite and FullObject.
constexpr std::array<TAlgorithmEntry, 6> Algorithms{{
    {TSumAlgorithm::MD5, "MD5", 16, false, false},
    {TSumAlgorithm::CRC32, "CRC32", 4, true, true},
    {TSumAlgorithm::CRC32C, "CRC32C", 4, true, true},
    {TSumAlgorithm::CRC64NVME, "CRC64NVME", 8, false, true},
    {TSumAlgorithm::SHA1, "SHA1", 20, true, false},
    {TSumAlgorithm::SHA256, "SHA256", 32, true, false},
}};

const TAlgorithmEntry& EntryOf(TSumAlgorithm Algorithm) noexcept {
  return Algorithms[static_cast<std::size_t>(Algorithm)];
}

// Only Text is folded to upper case, so Upper must already be upper case: "md5" matches "MD5", but
// "MD5" would not match "md5".
bool SameIgnoringCase(std::string_view Text, std::string_view Upper) noexcept {
  if (Text.size() != Upper.size())
    return false;
  for (std::size_t Index = 0; Index < Text.size(); ++Index) {
    char Letter = Text[Index];
    if (Letter >= 'a' && Letter <= 'z')
      Letter = static_cast<char>(Letter - 'a' + 'A');
    if (Letter != Upper[Index])
      return false;
  }
  return true;
}

} // namespace

// Returns the first row whose name matches; when no row matches, the result is nullopt.
std::optional<TSumAlgorithm> ParseAlgorithm(std::string_view Text) noexcept {
  for (const TAlgorithmEntry& Entry : Algorithms)
    if (SameIgnoringCase(Text, Entry.Name))
      return Entry.Algorithm;
  return std::nullopt;
}

std::string_view AlgorithmName(TSumAlgorithm Algorithm) noexcept {
  return EntryOf(Algorithm).Name;
}

std::size_t AlgorithmDigestSize(TSumAlgorithm Algorithm) noexcept {
  return EntryOf(Algorithm).Size;
}

bool HasComposite(TSumAlgorithm Algorithm) noexcept {
  return EntryOf(Algorithm).Composite;
}

bool HasFullObject(TSumAlgorithm Algorithm) noexcept {
  return EntryOf(Algorithm).FullObject;
}

// MD5 and CRC64NVME, whose Composite flag is false, get FullObject.
TChecksumType DefaultChecksumType(TSumAlgorithm Algorithm) noexcept {
  return HasComposite(Algorithm) ? TChecksumType::Composite : TChecksumType::FullObject;
}

std::optional<TChecksumType> ParseChecksumType(std::string_view Text) noexcept {
  if (SameIgnoringCase(Text, "COMPOSITE"))
    return TChecksumType::Composite;
  if (SameIgnoringCase(Text, "FULL_OBJECT"))
    return TChecksumType::FullObject;
  return std::nullopt;
}

std::unique_ptr<TDigestFunction> CreateSumDigest(TSumAlgorithm Algorithm) {
  return CreateDigest(AlgorithmName(Algorithm));
}

} // namespace md5b64
