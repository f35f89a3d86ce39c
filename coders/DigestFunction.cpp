// SPDX-License-Identifier: MIT
// DigestFunction: one adapter over the digest objects of Digest.h, and the table of names.
// A new algorithm is one row in the table.
#include "coders/DigestFunction.h"

#include "coders/Crc.h"
#include "coders/Digest.h"
#include "coders/IdErrors.h"
#include "coders/Sha.h"
#include "coders/internal/DigestNames.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <tuple>
#include <utility>

namespace md5b64 {

TDigestFunction::~TDigestFunction() = default;

// This allocates DigestSize bytes, then FinalInto fills them and starts a new message.
std::vector<std::uint8_t> TDigestFunction::Final() {
  std::vector<std::uint8_t> Out(DigestSize());
  FinalInto(Out.data());
  return Out;
}

void TDigestFunction::Final(std::span<std::uint8_t> Out) {
  // The size is checked before FinalInto runs, so a short Out is left untouched and the message is
  // kept. A longer Out gets only its first DigestSize bytes written.
  if (Out.size() < DigestSize())
    throw ERangeError();
  FinalInto(Out.data());
}

namespace {

template <class TDigest> class TDigestAdapter final : public TDigestFunction {
  // The bytes Finish gives: 16 for the MD digests, the CRC's width for a CRC.
  using TBytes = decltype(std::declval<const TDigest&>().Finish());

public:
  explicit TDigestAdapter(std::string_view Name) noexcept : FName(Name) {}

  std::string_view Name() const noexcept override { return FName; }
  // The size comes from the array type that Finish returns; for TMD5Digest that is 16.
  std::size_t DigestSize() const noexcept override { return std::tuple_size_v<TBytes>; }
  using TDigestFunction::Update;
  // The using-declaration above keeps the base's text and template Update overloads visible,
  // because this override would otherwise hide them.
  void Update(std::span<const std::uint8_t> Data) noexcept override { FDigest.Update(Data); }
  void Reset() noexcept override { FDigest.Reset(); }
  std::unique_ptr<TDigestFunction> Clone() const override {
    // The copy takes FDigest's whole state, so the clone continues the same message independently.
    return std::make_unique<TDigestAdapter>(*this);
  }

protected:
  void FinalInto(std::uint8_t* Out) noexcept override {
    // Finish leaves FDigest unchanged, so the Reset below is what starts the new message that
    // Final promises.
    const TBytes Digest = FDigest.Finish();
    std::copy(Digest.begin(), Digest.end(), Out);
    FDigest.Reset();
  }

private:
  // FName is only a view; CreateDigest and FindDigest pass the table's string literals, which live
  // for the whole program.
  std::string_view FName;
  TDigest FDigest;
};

struct TDigestEntry {
  std::string_view Name;
  TDigestFunction* (*Create)(std::string_view Name);
  // The classic coders' digests answer to their media type ("x-rsa-md5") too.
  bool MediaType = false;
  // One more spelling, in any case.
  std::string_view Alias = {};
};

template <class TDigest> TDigestFunction* CreateAdapter(std::string_view Name) {
  // The nothrow form gives nullptr when memory runs out, which keeps FindDigest noexcept;
  // CreateDigest turns that nullptr into std::bad_alloc.
  return new (std::nothrow) TDigestAdapter<TDigest>(Name);
}

// The rows are searched in order and the first match wins; their order is also the order
// DigestNames reports.
constexpr std::array<TDigestEntry, 8> Digests{{
    {"MD5", CreateAdapter<TMD5Digest>, true},
    {"MD4", CreateAdapter<TMD4Digest>, true},
    {"MD2", CreateAdapter<TMD2Digest>, true},
    {"SHA1", CreateAdapter<TSHA1Digest>, false, "SHA-1"},
    {"SHA256", CreateAdapter<TSHA256Digest>, false, "SHA-256"},
    {"CRC32", CreateAdapter<TCRC32Digest>},
    {"CRC32C", CreateAdapter<TCRC32CDigest>},
    {"CRC64NVME", CreateAdapter<TCRC64NVMEDigest>},
}};

constexpr std::array<std::string_view, Digests.size()> Names = [] {
  std::array<std::string_view, Digests.size()> List{};
  std::ranges::transform(Digests, List.begin(), &TDigestEntry::Name);
  return List;
}();

const TDigestEntry* EntryOf(std::string_view Name) noexcept {
  const auto* Found = std::ranges::find_if(Digests, [Name](const TDigestEntry& Entry) noexcept {
    // Media-type rows match through IsDigestName, while the other rows need the same ASCII text in
    // any case. Any row can also match its Alias, so "sha-256" finds the SHA256 row.
    return (Entry.MediaType ? internal::IsDigestName(Name, Entry.Name)
                            : internal::SameTextAscii(Name, Entry.Name)) ||
           (!Entry.Alias.empty() && internal::SameTextAscii(Name, Entry.Alias));
  });
  return Found == Digests.end() ? nullptr : Found;
}

} // namespace

std::unique_ptr<TDigestFunction> FindDigest(std::string_view Name) noexcept {
  const TDigestEntry* Entry = EntryOf(Name);
  // The table's name is passed rather than the caller's spelling, so Name() gives "SHA256" even
  // when the caller asked for "sha-256".
  return std::unique_ptr<TDigestFunction>(Entry == nullptr ? nullptr : Entry->Create(Entry->Name));
}

std::unique_ptr<TDigestFunction> CreateDigest(std::string_view Name) {
  const TDigestEntry* Entry = EntryOf(Name);
  if (Entry == nullptr)
    throw EIdException("No digest is named \"" + std::string(Name) + "\".");
  std::unique_ptr<TDigestFunction> Digest(Entry->Create(Entry->Name));
  if (!Digest)
    throw std::bad_alloc();
  return Digest;
}

std::span<const std::string_view> DigestNames() noexcept {
  return Names;
}

} // namespace md5b64
