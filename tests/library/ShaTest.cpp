// SPDX-License-Identifier: MIT
// SHA-1 and SHA-256 against FIPS 180's examples and hashlib's digests (ShaVectors.h): the
// one-call functions on every input form; the incremental objects and the digest chosen by
// name fed whole, a byte at a time, in two at every offset and in pieces of each step, after
// a Reset, copied midway, and finished midway (Finish leaves the message going on).
#include "coders/Sha.h"
#include "ShaVectors.h"
#include "TestUtil.h"
#include "coders/DigestFunction.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace md5b64 {
namespace {

using test::InputOf;
using test::TMdVector;

template <std::size_t N> std::string Hex(const std::array<std::uint8_t, N>& Digest) {
  return test::ToHex(std::string_view(reinterpret_cast<const char*>(Digest.data()), N));
}
std::string Hex(const std::vector<std::uint8_t>& Digest) {
  return test::ToHex(std::string_view(reinterpret_cast<const char*>(Digest.data()), Digest.size()));
}

std::span<const std::uint8_t> AsBytes(std::string_view Text) {
  return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

// The object of Sha.h behind the face the cuts below feed.
template <class TDigest> struct TObjectForm {
  TDigest Digest;
  void Update(std::string_view Piece) { Digest.Update(Piece); }
  std::string Finish() const { return Hex(Digest.Finish()); }
  void Reset() { Digest.Reset(); }
};

// The digest chosen by name; copied through Clone. Final resets, so Finish reads a clone.
template <const char* Name> struct TFunctionForm {
  std::unique_ptr<TDigestFunction> Digest = CreateDigest(Name);
  TFunctionForm() = default;
  TFunctionForm(const TFunctionForm& Other) : Digest(Other.Digest->Clone()) {}
  TFunctionForm& operator=(const TFunctionForm&) = delete;
  ~TFunctionForm() = default;
  void Update(std::string_view Piece) { Digest->Update(AsBytes(Piece)); }
  std::string Finish() const { return Hex(Digest->Clone()->Final()); }
  void Reset() { Digest->Reset(); }
};

constexpr char Sha1Name[] = "sha-1", Sha256Name[] = "Sha256";

template <const auto& VectorTable, class TDigestClass, class TOfForm, const char* Name,
          std::size_t Size>
struct TAlgorithm {
  static constexpr std::span<const TMdVector> Vectors = VectorTable;
  using TDigest = TDigestClass;
  using TFunction = TFunctionForm<Name>;
  static constexpr std::size_t DigestSize = Size;
  template <class T> static auto Of(const T& Data) { return TOfForm{}(Data); }
};
using TSha1 = TAlgorithm<test::Sha1Vectors, TSHA1Digest,
                         decltype([](const auto& Data) { return SHA1Of(Data); }), Sha1Name, 20>;
using TSha256 =
    TAlgorithm<test::Sha256Vectors, TSHA256Digest,
               decltype([](const auto& Data) { return SHA256Of(Data); }), Sha256Name, 32>;

// The ends of the pieces a message is cut into: whole, a byte at a time, in pieces of each
// step across the block size, and (for all but the million bytes) in two at every offset.
std::vector<std::vector<std::size_t>> CutsOf(std::size_t Size) {
  std::vector<std::vector<std::size_t>> All = {{Size}};
  for (const std::size_t Step : {1U, 3U, 63U, 64U, 65U, 4099U}) {
    std::vector<std::size_t> Pieces;
    for (std::size_t At = Step; At < Size + Step; At += Step)
      Pieces.push_back(std::min(At, Size));
    All.push_back(Pieces);
  }
  if (Size <= 1000)
    for (std::size_t Cut = 0; Cut <= Size; ++Cut)
      All.push_back({Cut, Size});
  return All;
}

template <class TForm> void Feed(TForm& Form, std::string_view Input, const auto& Cuts) {
  std::size_t From = 0;
  for (const std::size_t To : Cuts) {
    Form.Update(Input.substr(From, To - From));
    From = To;
  }
}

template <class TForm, class TAlgorithmT> void ExpectEveryWay() {
  const std::string Earlier = test::PatternBytes(100);
  for (const TMdVector& Vector : TAlgorithmT::Vectors) {
    const std::string Input = InputOf(Vector);
    SCOPED_TRACE(testing::Message() << Input.size() << " bytes, " << Vector.Digest);
    for (const auto& Cuts : CutsOf(Input.size())) {
      TForm Fresh;
      Feed(Fresh, Input, Cuts);
      ASSERT_EQ(Fresh.Finish(), Vector.Digest) << Cuts.size() << " pieces, first " << Cuts[0];
    }
    TForm Reused;
    Reused.Update(Earlier);
    Reused.Reset();
    Reused.Update(Input);
    EXPECT_EQ(Reused.Finish(), Vector.Digest) << "after Reset";

    // Midway: a copy goes on alone, and Finish there changes nothing.
    const std::string_view Head = std::string_view(Input).substr(0, Input.size() / 2);
    TForm Original;
    Original.Update(Head);
    EXPECT_EQ(Original.Finish(), Hex(TAlgorithmT::Of(Head))) << "the first half";
    TForm Copy = Original;
    Original.Update(Earlier);
    Copy.Update(std::string_view(Input).substr(Head.size()));
    EXPECT_EQ(Copy.Finish(), Vector.Digest) << "copied after " << Head.size() << " bytes";
    EXPECT_EQ(Copy.Finish(), Vector.Digest) << "finished twice";
    EXPECT_EQ(Original.Finish(), Hex(TAlgorithmT::Of(std::string(Head) + Earlier)))
        << "the original after the copy";
  }
}

template <class T> class ShaTest : public testing::Test {};
using TAlgorithms = testing::Types<TSha1, TSha256>;
class TAlgorithmNames {
public:
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, TSha1> ? "SHA1" : "SHA256";
  }
};
TYPED_TEST_SUITE(ShaTest, TAlgorithms, TAlgorithmNames);

TYPED_TEST(ShaTest, TheTablesStartWithTheFipsExamples) {
  ASSERT_GT(TypeParam::Vectors.size(), test::ShaNistRows);
  EXPECT_EQ(InputOf(TypeParam::Vectors[0]), "abc");
  EXPECT_EQ(InputOf(TypeParam::Vectors[3]), std::string(1000000, 'a'));
  for (const TMdVector& Vector : TypeParam::Vectors)
    EXPECT_EQ(std::string_view(Vector.Digest).size(), 2 * TypeParam::DigestSize);
}

TYPED_TEST(ShaTest, OneCall) {
  for (const TMdVector& Vector : TypeParam::Vectors) {
    const std::string Input = InputOf(Vector);
    SCOPED_TRACE(testing::Message() << Input.size() << " bytes");
    EXPECT_EQ(Hex(TypeParam::Of(std::string_view(Input))), Vector.Digest);
    EXPECT_EQ(Hex(TypeParam::Of(AsBytes(Input))), Vector.Digest);
    EXPECT_EQ(Hex(TypeParam::Of(Input)), Vector.Digest);
    EXPECT_EQ(Hex(TypeParam::Of(std::vector<char>(Input.begin(), Input.end()))), Vector.Digest);
    EXPECT_EQ(Hex(TypeParam::Of(std::as_bytes(std::span(Input)))), Vector.Digest);
    const std::vector<unsigned char> Unsigned(Input.begin(), Input.end());
    EXPECT_EQ(Hex(TypeParam::Of(std::span(Unsigned.data(), Unsigned.size()))), Vector.Digest);
  }
}

TYPED_TEST(ShaTest, IncrementalObject) {
  ExpectEveryWay<TObjectForm<typename TypeParam::TDigest>, TypeParam>();
}

TYPED_TEST(ShaTest, ChosenByName) {
  ExpectEveryWay<typename TypeParam::TFunction, TypeParam>();
}

// Length counts every byte fed; Reset and Finish leave it as they should.
TYPED_TEST(ShaTest, LengthCountsTheBytesFed) {
  typename TypeParam::TDigest Digest;
  EXPECT_EQ(Digest.Length(), 0U);
  Digest.Update(std::string(63, 'x'));
  Digest.Update(std::vector<char>(70, 'y'));
  EXPECT_EQ(Digest.Length(), 133U);
  (void)Digest.Finish();
  EXPECT_EQ(Digest.Length(), 133U);
  Digest.Reset();
  EXPECT_EQ(Digest.Length(), 0U);
}

} // namespace
} // namespace md5b64
