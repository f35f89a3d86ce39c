// SPDX-License-Identifier: MIT
// The forms a C++ user writes first: sizes as constants (a digest's buffer as a std::array),
// the size that is exactly SIZE_MAX, any contiguous bytes as input to every one-call and
// Into function, and decoding to a std::string. Values from RFC 4648, section 10, and
// Python's base64 and hashlib.
#include "coders/Base64.h"
#include "coders/ContentMD5.h"
#include "coders/Hex.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

// Compile-time sizes: buffers for a 16-byte digest.
static_assert(Base64EncodedSize(16) == 24);
// Unpadded, 16 bytes are five full groups of 3 giving 20 characters, and the one byte left over
// gives 2 more, so 22 with no `=`.
static_assert(Base64EncodedSize(16, Base64UrlUnpadded) == 22);
// 60 bytes give 80 characters, and the 2 more are a single line break between the two lines, with
// none after the last.
static_assert(Base64EncodedSize(60, Base64Mime) == 82);
// The decoded size comes from the length alone: 24 characters are 6 groups of 3 bytes, so 18.
// Padding is not subtracted, which is why a 16-byte digest's 24 characters get room for 18.
static_assert(Base64DecodedMaxSize(24) == 18);
static_assert(HexEncodedSize(16) == 32);
static_assert(HexDecodedSize(32) == 16);
// The size works as a template argument, so the functions must be usable in constant expressions.
static_assert(std::tuple_size_v<std::array<char, Base64EncodedSize(16)>> == 24);

TEST(ByteInputTest, ADigestsTextFitsAnArrayOfTheConstantSize) {
  // The empty braces zero every byte, so the Base64 text is all `A` and the hex text all `0`.
  const std::array<std::uint8_t, 16> Digest{};
  // Left uninitialised on purpose: only the count the Into call returns is read back.
  std::array<char, Base64EncodedSize(16)> Text;
  EXPECT_EQ(std::string_view(Text.data(), Base64EncodeInto(Digest, Text)),
            "AAAAAAAAAAAAAAAAAAAAAA==");
  std::array<char, HexEncodedSize(16)> HexText;
  EXPECT_EQ(std::string_view(HexText.data(), HexEncodeInto(Digest, HexText)), std::string(32, '0'));
}

// Unpadded, 3(2^62 - 1) + 2 bytes take 4(2^62 - 1) + 3 = 2^64 - 1 characters: the largest
// size there is, and no error; one byte more does not fit.
TEST(ByteInputTest, SizeMaxItselfIsASize) {
  // The branch picks the group count so that the unpadded length lands exactly on the largest
  // `size_t` of this platform.
  if constexpr (sizeof(std::size_t) == 8) {
    constexpr std::size_t Bytes = 3 * ((std::size_t{1} << 62) - 1) + 2;
    EXPECT_EQ(Base64EncodedSize(Bytes, Base64StandardUnpadded),
              std::numeric_limits<std::size_t>::max());
    EXPECT_THROW(static_cast<void>(Base64EncodedSize(Bytes + 1, Base64StandardUnpadded)),
                 std::length_error);
    // Padded, the same 2 leftover bytes take 4 characters instead of 3, so the total would be 2^64
    // and must throw.
    EXPECT_THROW(static_cast<void>(Base64EncodedSize(Bytes, Base64Standard)), std::length_error);
  } else {
    // On 32-bit `size_t`, 3(2^30 - 1) + 2 bytes give 4(2^30 - 1) + 3 = 2^32 - 1 characters, again
    // the maximum.
    constexpr std::size_t Bytes = 3 * ((std::size_t{1} << 30) - 1) + 2;
    EXPECT_EQ(Base64EncodedSize(Bytes, Base64StandardUnpadded),
              std::numeric_limits<std::size_t>::max());
  }
  // `max / 2 + 1` bytes would need `max + 1` hex characters, which overflows. Since `max` is odd,
  // `max / 2` doubled is `max - 1`, the largest size that still fits.
  EXPECT_THROW(static_cast<void>(HexEncodedSize(std::numeric_limits<std::size_t>::max() / 2 + 1)),
               std::length_error);
  EXPECT_EQ(HexEncodedSize(std::numeric_limits<std::size_t>::max() / 2),
            std::numeric_limits<std::size_t>::max() - 1);
}

// "foobar" in every input form: Base64 "Zm9vYmFy", hex "666f6f626172", Content-MD5 of
// Python's base64.b64encode(hashlib.md5(b"foobar").digest()).
TEST(ByteInputTest, EveryContiguousFormEncodes) {
  const std::string Text = "foobar";
  const std::vector<char> Chars(Text.begin(), Text.end());
  const std::vector<unsigned char> Unsigned(Text.begin(), Text.end());
  const std::array<std::byte, 6> Bytes{std::byte{'f'}, std::byte{'o'}, std::byte{'o'},
                                       std::byte{'b'}, std::byte{'a'}, std::byte{'r'}};
  const char* Pointer = Text.data();
  // A generic lambda, so each call below instantiates every coding function for a different input
  // type.
  const auto Check = [](const auto& Input) {
    EXPECT_EQ(Base64Encode(Input), "Zm9vYmFy");
    EXPECT_EQ(HexEncode(Input), "666f6f626172");
    EXPECT_EQ(ContentMD5(Input), "OFj2IjCsPJFfMAxmQxLGPw==");
    EXPECT_TRUE(CheckContentMD5("OFj2IjCsPJFfMAxmQxLGPw==", Input).Matches());
    // 12 characters hold both the 8 Base64 and the 12 hex characters, so each Into and Try call
    // reuses this buffer.
    std::array<char, 12> Out{};
    EXPECT_EQ(std::string_view(Out.data(), Base64EncodeInto(Input, Out)), "Zm9vYmFy");
    EXPECT_EQ(TryBase64EncodeInto(Input, Out).Size, 8U);
    EXPECT_EQ(std::string_view(Out.data(), HexEncodeInto(Input, Out)), "666f6f626172");
    EXPECT_EQ(TryHexEncodeInto(Input, Out).Size, 12U);
  };
  Check(Text);
  Check(std::string_view(Text));
  Check(Chars);
  Check(Unsigned);
  Check(Bytes);
  Check(std::span<const std::byte>(Bytes));
  // A span built from a raw pointer and an explicit length, the form for bytes without a
  // container.
  Check(std::span<const char>(Pointer, 6));
  // Class template argument deduction gives `std::span<const unsigned char>` here.
  Check(std::span(reinterpret_cast<const unsigned char*>(Pointer), 6));
}

// A string literal is its characters, without the closing NUL.
TEST(ByteInputTest, ALiteralIsItsCharacters) {
  // `"fo"` is a `const char[3]`, but only its 2 characters are encoded; with the NUL the result
  // would not be `Zm8=`.
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  std::array<char, 4> Out{};
  // The 4-character buffer is exactly the size needed, so the closing NUL must not be counted here
  // either.
  EXPECT_EQ(Base64EncodeInto("fo", Out), 4U);
  EXPECT_EQ(HexEncodeInto("fo", Out), 4U);
  EXPECT_EQ(std::string_view(Out.data(), 4), "666f");
}

TEST(ByteInputTest, EveryContiguousFormDecodes) {
  const std::string Text = "Zm9vYmFy";
  const std::vector<char> Chars(Text.begin(), Text.end());
  // The Base64 and hex inputs are separate parameters so each call can pass them as a different
  // type.
  const auto Check = [](const auto& Base64Text, const auto& HexText) {
    EXPECT_EQ(Base64DecodeString(Base64Text), "foobar");
    const std::vector<std::uint8_t> Bytes = Base64Decode(Base64Text);
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "foobar");
    // Exactly 6 bytes; every decode below overwrites it, and the last check reads what the hex
    // decode left.
    std::array<std::uint8_t, 6> Out{};
    EXPECT_EQ(Base64DecodeInto(Base64Text, Out), 6U);
    EXPECT_EQ(TryBase64DecodeInto(Base64Text, Out).Size, 6U);
    // Shared by both Try decodes; only their success flags are checked.
    std::vector<std::uint8_t> Into;
    EXPECT_TRUE(TryBase64Decode(Base64Text, Into));
    EXPECT_EQ(HexDecodeString(HexText), "foobar");
    EXPECT_EQ(HexDecode(HexText).size(), 6U);
    EXPECT_EQ(HexDecodeInto(HexText, Out), 6U);
    EXPECT_EQ(TryHexDecodeInto(HexText, Out).Size, 6U);
    EXPECT_TRUE(TryHexDecode(HexText, Into));
    EXPECT_EQ(std::string(Out.begin(), Out.end()), "foobar");
  };
  // Mixed case on purpose: hex decoding accepts upper and lower case digits alike.
  const std::string HexText = "666F6f626172";
  Check(Text, HexText);
  Check(Chars, std::vector<char>(HexText.begin(), HexText.end()));
  // `std::as_bytes` turns the strings into `std::span<const std::byte>` input.
  Check(std::as_bytes(std::span(Text)), std::as_bytes(std::span(HexText)));
  Check(std::span<const char>(Text.data(), Text.size()),
        std::span<const char>(HexText.data(), HexText.size()));
}

// Decoding to a string: every byte value, and the one-call form's errors.
TEST(ByteInputTest, DecodingToAStringKeepsEveryByteAndEveryError) {
  // Python: base64.b64encode(bytes([0, 255, 128, 10])) is b"AP+ACg==".
  EXPECT_EQ(Base64DecodeString("AP+ACg=="), std::string("\x00\xff\x80\n", 4));
  // The expected string is built with an explicit length so its leading NUL byte is kept.
  EXPECT_EQ(HexDecodeString("00ff800a"), std::string("\x00\xff\x80\n", 4));
  // Forgiving mode skips the spaces and CRLF and accepts the missing padding, so `Zm9vYg` decodes
  // to 4 bytes.
  EXPECT_EQ(Base64DecodeString(" Zm9v\r\nYg ", Base64Standard, TBase64Strictness::Forgiving),
            "foob");
  try {
    // `9` carries 2 bits beyond the 2 decoded bytes, and they are not zero. The error points at
    // index 2, that character.
    static_cast<void>(Base64DecodeString("Zm9="));
    ADD_FAILURE() << "no error";
  } catch (const EIdCodingError& Error) {
    EXPECT_EQ(Error.Kind(), TCodingError::NonCanonical);
    EXPECT_EQ(Error.Position(), 2U);
  }
  try {
    // Odd-length hex text ends mid-byte, so the error is reported at position 3, the end of the
    // input.
    static_cast<void>(HexDecodeString("abc"));
    ADD_FAILURE() << "no error";
  } catch (const EIdCodingError& Error) {
    EXPECT_EQ(Error.Kind(), TCodingError::Truncated);
    EXPECT_EQ(Error.Position(), 3U);
  }
}

} // namespace
} // namespace md5b64
