// SPDX-License-Identifier: MIT
// Every vector of MdVectors.h and ShaVectors.h through every form of its digest: the classic
// coder (MD2, MD4, MD5, after the coding modules' start-up, as a program has them), the
// one-call functions, the incremental class and, for MD5, the lanes and MD5Many on every
// kernel path this machine has. Each is fed
// whole, a byte at a time, split in two at every offset, in pieces of each step, after a Reset
// of an object that digested another message, and (where the form can be copied) copied
// midway. The one-call functions and the objects take every input form (string_view, spans
// of bytes, chars and std::byte, vectors); the digest chosen by name runs every way too.
#include "DigestFeeder.h"
#include "KernelPathsTest.h"
#include "MdVectors.h"
#include "ModuleStateGuard.h"
#include "ShaVectors.h"
#include "TestUtil.h"
#include "coders/Digest.h"
#include "coders/DigestFunction.h"
#include "coders/DigestMany.h"
#include "coders/IdCoderMessageDigest.h"
#include "coders/Sha.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace md5b64 {
namespace {

using test::InputOf;
using test::TMdVector;

std::span<const std::uint8_t> AsBytes(std::string_view Text) {
  return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

// The forms that take a message in pieces, behind one face: Update, Finish (the digest in
// hexadecimal) and Reset.
template <class TCoder> struct TCoderForm {
  static constexpr bool Copyable = false;
  TCoder Coder;
  void Update(std::string_view Piece) { EXPECT_EQ(Coder.FeedText(Piece), ""); }
  std::string Finish() {
    const std::string Output = Coder.FinishInput();
    EXPECT_EQ(Output.size(), 18U);
    EXPECT_EQ(Output.substr(0, 2), "0;");
    return test::ToHex(std::string_view(Output).substr(2));
  }
  void Reset() { Coder.Reset(); }
};

// Every input form, by turns: the plain overloads, and the contiguous ranges they forward.
template <class TDigest>
void UpdateByTurns(TDigest& Digest, std::string_view Piece, std::uint64_t Turn) {
  switch (Turn % 5) {
  case 0:
    Digest.Update(Piece);
    break;
  case 1:
    Digest.Update(AsBytes(Piece));
    break;
  case 2:
    Digest.Update(std::as_bytes(std::span(Piece.data(), Piece.size())));
    break;
  case 3:
    Digest.Update(std::vector<char>(Piece.begin(), Piece.end()));
    break;
  default:
    Digest.Update(std::span<const char>(Piece.data(), Piece.size()));
    break;
  }
}

template <class TDigest> struct TObjectForm {
  static constexpr bool Copyable = true;
  TDigest Digest;
  std::uint64_t Fed = 0;
  void Update(std::string_view Piece) { UpdateByTurns(Digest, Piece, Fed++); }
  std::string Finish() { return test::ToHex(Digest.Finish()); }
  void Reset() { Digest.Reset(); }
};

// The digest chosen at run time by one of its names; copied through Clone.
template <const char* Name> struct TFunctionForm {
  static constexpr bool Copyable = true;
  std::unique_ptr<TDigestFunction> Digest = CreateDigest(Name);
  std::uint64_t Fed = 0;
  TFunctionForm() = default;
  TFunctionForm(const TFunctionForm& Other) : Digest(Other.Digest->Clone()), Fed(Other.Fed) {}
  TFunctionForm& operator=(const TFunctionForm&) = delete;
  ~TFunctionForm() = default;
  void Update(std::string_view Piece) { UpdateByTurns(*Digest, Piece, Fed++); }
  std::string Finish() { return test::ToHex(Digest->Final()); }
  void Reset() { Digest->Reset(); }
};

// One lane of three in use; the others stay empty.
struct TLanesForm {
  static constexpr bool Copyable = true;
  TMD5Lanes Lanes{3};
  void Update(std::string_view Piece) { Lanes.Update(1, Piece); }
  std::string Finish() { return test::ToHex(Lanes.Finish(1)); }
  void Reset() { Lanes.Reset(1); }
};

// The ends of the pieces a message is cut into.
using TCuts = std::vector<std::size_t>;

// Whole, a byte at a time, in two at every offset (but for FIPS 180's million bytes), in
// pieces of each step.
std::vector<TCuts> CutsOf(std::size_t Size, std::span<const std::size_t> Steps) {
  std::vector<TCuts> All = {{Size}};
  TCuts Bytes;
  for (std::size_t At = 1; At <= Size; ++At)
    Bytes.push_back(At);
  All.push_back(Bytes);
  if (Size <= 4096)
    for (std::size_t Cut = 0; Cut <= Size; ++Cut)
      All.push_back({Cut, Size});
  for (const std::size_t Step : Steps) {
    TCuts Pieces;
    for (std::size_t At = Step; At < Size + Step; At += Step)
      Pieces.push_back(std::min(At, Size));
    All.push_back(Pieces);
  }
  return All;
}

std::string Describe(const TCuts& Cuts) {
  std::string Text = "cut at";
  // Appended in two steps: g++ 12 at -O3 takes " " + std::to_string(...) for an overlap.
  for (std::size_t I = 0; I < Cuts.size() && I < 4; ++I) {
    Text += ' ';
    Text += std::to_string(Cuts[I]);
  }
  return Cuts.size() > 4 ? Text + " ..." : Text;
}

template <class TForm> void Feed(TForm& Form, std::string_view Input, const TCuts& Cuts) {
  std::size_t From = 0;
  for (const std::size_t To : Cuts) {
    Form.Update(Input.substr(From, To - From));
    From = To;
  }
}

// Runs every vector through a form made by Make, in every cut, fresh and after a Reset; and,
// for a form that can be copied, the copy and the original go on separately from the middle.
template <class TForm>
void ExpectEveryWay(std::span<const TMdVector> Vectors, std::span<const std::size_t> Steps) {
  const std::string Earlier = test::PatternBytes(100);
  for (const TMdVector& Vector : Vectors) {
    const std::string Input = InputOf(Vector);
    SCOPED_TRACE(testing::Message() << Input.size() << " bytes, " << Vector.Digest);
    for (const TCuts& Cuts : CutsOf(Input.size(), Steps)) {
      SCOPED_TRACE(Describe(Cuts));
      TForm Fresh;
      Feed(Fresh, Input, Cuts);
      ASSERT_EQ(Fresh.Finish(), Vector.Digest);
    }
    TForm Reused;
    Reused.Update(Earlier);
    Reused.Reset();
    Feed(Reused, Input, {Input.size()});
    EXPECT_EQ(Reused.Finish(), Vector.Digest) << "after Reset";
    if constexpr (TForm::Copyable) {
      const std::size_t Half = Input.size() / 2;
      TForm Original;
      Original.Update(std::string_view(Input).substr(0, Half));
      TForm Copy = Original;
      Original.Update(Earlier);
      Copy.Update(std::string_view(Input).substr(Half));
      EXPECT_EQ(Copy.Finish(), Vector.Digest) << "copied after " << Half << " bytes";
      TForm Alone;
      Alone.Update(std::string_view(Input).substr(0, Half));
      Alone.Update(Earlier);
      EXPECT_EQ(Original.Finish(), Alone.Finish()) << "the original after the copy";
    }
  }
}

constexpr char Md2Name[] = "md2", Md4Name[] = "X-RSA-MD4", Md5Name[] = "Md5";
constexpr char Sha1Name[] = "sha-1", Sha256Name[] = "Sha256";

// One algorithm's vectors, its forms, its name for the run-time choice and the steps to
// feed them in. TOfForm calls the one-call function on any input form.
template <const auto& VectorTable, class TCoderClass, class TDigestClass, class TOfForm,
          const char* Name, std::size_t... StepList>
struct TAlgorithm {
  static constexpr std::span<const TMdVector> Vectors = VectorTable;
  static constexpr std::size_t Steps[] = {StepList...};
  using TCoder = TCoderClass;
  using TDigest = TDigestClass;
  template <class T> static auto Of(const T& Data) { return TOfForm{}(Data); }
  using TFunction = TFunctionForm<Name>;
};
// MD2's pieces end inside, at and past one 16-byte block; MD4's and MD5's a 64-byte one.
using TMd2 =
    TAlgorithm<test::Md2Vectors, TIdCoderMD2, TMD2Digest,
               decltype([](const auto& Data) { return MD2Of(Data); }), Md2Name, 15, 16, 17>;
using TMd4 =
    TAlgorithm<test::Md4Vectors, TIdCoderMD4, TMD4Digest,
               decltype([](const auto& Data) { return MD4Of(Data); }), Md4Name, 3, 63, 64, 65>;
using TMd5 =
    TAlgorithm<test::Md5Vectors, TIdCoderMD5, TMD5Digest,
               decltype([](const auto& Data) { return MD5Of(Data); }), Md5Name, 3, 63, 64, 65>;

// SHA has no classic coder; its pieces end inside, at and past one 64-byte block.
using TSha1 =
    TAlgorithm<test::Sha1Vectors, void, TSHA1Digest,
               decltype([](const auto& Data) { return SHA1Of(Data); }), Sha1Name, 3, 63, 64, 65>;
using TSha256 = TAlgorithm<test::Sha256Vectors, void, TSHA256Digest,
                           decltype([](const auto& Data) { return SHA256Of(Data); }), Sha256Name, 3,
                           63, 64, 65>;

// What every algorithm goes through, the MD ones in DigestDriverTest and SHA in
// ShaDriverTest below.
template <class TAlgorithmT> void ExpectOneCall() {
  for (const TMdVector& Vector : TAlgorithmT::Vectors) {
    const std::string Input = InputOf(Vector);
    SCOPED_TRACE(testing::Message() << Input.size() << " bytes");
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(std::string_view(Input))), Vector.Digest);
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(AsBytes(Input))), Vector.Digest);
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(Input)), Vector.Digest);
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(std::vector<char>(Input.begin(), Input.end()))),
              Vector.Digest);
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(std::as_bytes(std::span(Input)))), Vector.Digest);
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(std::span<const char>(Input.data(), Input.size()))),
              Vector.Digest);
    const std::vector<unsigned char> Unsigned(Input.begin(), Input.end());
    EXPECT_EQ(test::ToHex(TAlgorithmT::Of(std::span(Unsigned.data(), Unsigned.size()))),
              Vector.Digest);
  }
}

template <class T> class DigestDriverTest : public testing::Test {};
using TAlgorithms = testing::Types<TMd2, TMd4, TMd5>;
class TAlgorithmNames {
public:
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, TMd2> ? "MD2" : std::is_same_v<T, TMd4> ? "MD4" : "MD5";
  }
};
TYPED_TEST_SUITE(DigestDriverTest, TAlgorithms, TAlgorithmNames);

TYPED_TEST(DigestDriverTest, TheTableHoldsTheRfcSuiteFirst) {
  ASSERT_GT(TypeParam::Vectors.size(), test::RfcSuiteSize);
  for (std::size_t Row = 0; Row < test::RfcSuiteSize; ++Row)
    EXPECT_EQ(InputOf(TypeParam::Vectors[Row]), test::RfcSuiteInputs[Row]);
}

TYPED_TEST(DigestDriverTest, ClassicCoderAfterStartUp) {
  const test::TStartedCodingModules Modules;
  ExpectEveryWay<TCoderForm<typename TypeParam::TCoder>>(TypeParam::Vectors, TypeParam::Steps);
}

TYPED_TEST(DigestDriverTest, OneCall) {
  ExpectOneCall<TypeParam>();
}

TYPED_TEST(DigestDriverTest, ChosenByName) {
  ExpectEveryWay<typename TypeParam::TFunction>(TypeParam::Vectors, TypeParam::Steps);
}

TYPED_TEST(DigestDriverTest, IncrementalObject) {
  ExpectEveryWay<TObjectForm<typename TypeParam::TDigest>>(TypeParam::Vectors, TypeParam::Steps);
}

template <class T> class ShaDriverTest : public testing::Test {};
using TShaAlgorithms = testing::Types<TSha1, TSha256>;
class TShaAlgorithmNames {
public:
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, TSha1> ? "SHA1" : "SHA256";
  }
};
TYPED_TEST_SUITE(ShaDriverTest, TShaAlgorithms, TShaAlgorithmNames);

TYPED_TEST(ShaDriverTest, TheTableHoldsTheFipsExamplesFirst) {
  ASSERT_GT(TypeParam::Vectors.size(), test::ShaNistRows);
  EXPECT_EQ(InputOf(TypeParam::Vectors[0]), "abc");
  EXPECT_EQ(InputOf(TypeParam::Vectors[test::ShaNistRows - 1]), std::string(1000000, 'a'));
  for (const TMdVector& Vector : TypeParam::Vectors)
    EXPECT_EQ(std::string_view(Vector.Digest).size(),
              2 * std::tuple_size_v<decltype(TypeParam::Of(std::string_view()))>);
}

TYPED_TEST(ShaDriverTest, OneCall) {
  ExpectOneCall<TypeParam>();
}

TYPED_TEST(ShaDriverTest, ChosenByName) {
  ExpectEveryWay<typename TypeParam::TFunction>(TypeParam::Vectors, TypeParam::Steps);
}

TYPED_TEST(ShaDriverTest, IncrementalObject) {
  ExpectEveryWay<TObjectForm<typename TypeParam::TDigest>>(TypeParam::Vectors, TypeParam::Steps);
}

class Md5DriverTest : public testing::Test {
protected:
  test::TKernelPathGuard FGuard{internal::TKernelFamily::Md5Lanes};
};

TEST_F(Md5DriverTest, LanesOnEveryPath) {
  for (const internal::TKernelPath Path : test::KernelPaths(internal::TKernelFamily::Md5Lanes)) {
    SCOPED_TRACE(test::KernelPathName(Path));
    ASSERT_TRUE(internal::SetKernelPath(internal::TKernelFamily::Md5Lanes, Path));
    ExpectEveryWay<TLanesForm>(TMd5::Vectors, TMd5::Steps);
  }
}

// All vectors together in one call, so that messages of different lengths share the lanes;
// as texts and as bytes.
TEST_F(Md5DriverTest, ManyOnEveryPath) {
  std::vector<std::string> Inputs;
  for (const TMdVector& Vector : TMd5::Vectors)
    Inputs.push_back(InputOf(Vector));
  const std::vector<std::string_view> Texts(Inputs.begin(), Inputs.end());
  std::vector<std::span<const std::uint8_t>> Bytes;
  for (const std::string& Input : Inputs)
    Bytes.push_back(AsBytes(Input));
  for (const internal::TKernelPath Path : test::KernelPaths(internal::TKernelFamily::Md5Lanes)) {
    SCOPED_TRACE(test::KernelPathName(Path));
    ASSERT_TRUE(internal::SetKernelPath(internal::TKernelFamily::Md5Lanes, Path));
    std::vector<TDigestBytes> FromTexts(Inputs.size()), FromBytes(Inputs.size());
    MD5Many(Texts, FromTexts);
    MD5Many(std::span<const std::span<const std::uint8_t>>(Bytes), FromBytes);
    for (std::size_t I = 0; I < Inputs.size(); ++I) {
      EXPECT_EQ(test::ToHex(FromTexts[I]), TMd5::Vectors[I].Digest) << Inputs[I].size() << " bytes";
      EXPECT_EQ(test::ToHex(FromBytes[I]), TMd5::Vectors[I].Digest) << Inputs[I].size() << " bytes";
    }
  }
}

} // namespace
} // namespace md5b64
