// SPDX-License-Identifier: MIT
// What SHA's incremental objects promise beyond the vectors, which the driver
// (DigestDriverTest.cpp, ShaDriverTest) runs through every form and cut: Finish midway leaves
// the message going on, twice gives the same, and Length counts every byte fed.
#include "coders/Sha.h"
#include "ShaVectors.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace md5b64 {
namespace {

using test::InputOf;
using test::TMdVector;

template <class TDigestT, const auto& VectorTable> struct TSha {
  using TDigest = TDigestT;
  static constexpr const auto& Vectors = VectorTable;
};
using TSha1 = TSha<TSHA1Digest, test::Sha1Vectors>;
using TSha256 = TSha<TSHA256Digest, test::Sha256Vectors>;

template <class T> class ShaTest : public testing::Test {};
using TAlgorithms = testing::Types<TSha1, TSha256>;
class TAlgorithmNames {
public:
  template <class T> static std::string GetName(int) {
    return std::is_same_v<T, TSha1> ? "SHA1" : "SHA256";
  }
};
TYPED_TEST_SUITE(ShaTest, TAlgorithms, TAlgorithmNames);

// A Finish after the first half of each vector changes nothing: the second half then gives
// the vector's digest, finished twice alike, and bytes fed after that count.
TYPED_TEST(ShaTest, FinishMidwayLeavesTheMessageGoingOn) {
  const std::string Earlier = test::PatternBytes(100);
  for (const TMdVector& Vector : TypeParam::Vectors) {
    const std::string Input = InputOf(Vector);
    SCOPED_TRACE(testing::Message() << Input.size() << " bytes, " << Vector.Digest);
    const std::string_view Head = std::string_view(Input).substr(0, Input.size() / 2);
    typename TypeParam::TDigest Digest;
    Digest.Update(Head);
    (void)Digest.Finish();
    Digest.Update(std::string_view(Input).substr(Head.size()));
    EXPECT_EQ(test::ToHex(Digest.Finish()), Vector.Digest);
    EXPECT_EQ(test::ToHex(Digest.Finish()), Vector.Digest) << "finished twice";
    Digest.Update(Earlier);
    EXPECT_NE(test::ToHex(Digest.Finish()), Vector.Digest) << "more bytes after a Finish count";
  }
}

// Length counts every byte fed; Finish leaves it and Reset clears it.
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
