// SPDX-License-Identifier: MIT
// Base64Core: the one Base64 codec behind both front doors, the classic coder classes and the
// one-call functions. It takes the alphabet (or its reverse table), the pad, the policy and
// the line layout, and reports faults as a TCodingResult with 0-based positions; each door
// turns that into its own errors.
#ifndef MD5B64_CODERS_INTERNAL_BASE64CORE_H
#define MD5B64_CODERS_INTERNAL_BASE64CORE_H

#include "md5b64/Export.h"

#include "coders/Base64Alphabets.h"
#include "coders/CodingResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace md5b64::internal {

/// A reverse table: for each character code from 1 to 127 (entry code - 1) the 6-bit value
/// the character codes, Base64NotInAlphabet, or, for a classic alphabet of more than 64
/// characters, a larger position. Codes 0 and 128 to 255 have no entry.
using TBase64ReverseTable = std::array<std::uint8_t, 127>;

/// The entry of a character that is not in the alphabet.
inline constexpr std::uint8_t Base64NotInAlphabet = 255;

constexpr TBase64ReverseTable MakeBase64ReverseTable(std::string_view Chars) {
  TBase64ReverseTable Table{};
  Table.fill(Base64NotInAlphabet);
  for (std::size_t Value = 0; Value < Chars.size(); ++Value)
    Table[static_cast<unsigned char>(Chars[Value]) - 1U] = static_cast<std::uint8_t>(Value);
  return Table;
}

inline constexpr TBase64ReverseTable Base64StandardReverse =
    MakeBase64ReverseTable(Base64StandardChars);
inline constexpr TBase64ReverseTable Base64UrlReverse = MakeBase64ReverseTable(Base64UrlChars);

/// The two characters of every 12-bit value: two look-ups for a group instead of four.
using TBase64PairTable = std::array<std::array<char, 2>, 4096>;

/// The pair tables of the two alphabets.
extern MD5B64_API const TBase64PairTable Base64StandardPairs;
extern MD5B64_API const TBase64PairTable Base64UrlPairs;

/// Which texts a decoder takes.
enum class TBase64Policy : std::uint8_t {
  /// Groups of exactly four characters, nothing between them; a pad ends the bytes of its
  /// group, and groups after a padded one are decoded as usual. A last group of fewer than
  /// four characters is Truncated; a pad in the third place not followed by one is a
  /// MisplacedPad at the first pad; a character without an entry (code 0 or above 127
  /// included) is an InvalidCharacter. Padding and line layout are not looked at.
  Classic,
  /// Only what the encoder writes for the form (TBase64Strictness::Strict).
  Strict,
  /// Whitespace anywhere, padding optional (TBase64Strictness::Forgiving).
  Forgiving,
};

/// What the codec codes with.
struct TBase64Codec {
  /// The alphabet for encoding: at least 64 characters, the character at v coding v.
  const char* Chars = Base64StandardChars.data();
  /// Its pair table, where it has one: short one-line texts are then coded through it.
  const TBase64PairTable* Pairs = nullptr;
  /// Its reverse table, for decoding.
  const std::uint8_t* Reverse = Base64StandardReverse.data();
  char Pad = '=';
  /// Whether the encoder pads the last group (the strict decoder requires it then).
  bool Padding = true;
  /// Characters per line, pads included, lines separated by CR LF; 0 for one line.
  std::size_t LineLength = 0;
  /// Runs of plain groups through the bulk decoder; off only to compare the checked steps.
  bool Bulk = true;
};

/// The characters ByteCount bytes take with Padding and LineLength, or SIZE_MAX when that
/// does not fit in a size_t.
MD5B64_API std::size_t Base64EncodedSizeOrNone(std::size_t ByteCount, bool Padding,
                                               std::size_t LineLength) noexcept;

/// Encodes the Count bytes at In into Out, which has room for exactly Size characters, the
/// size that Base64EncodedSizeOrNone gives for Codec.
MD5B64_API void Base64EncodeCore(const TBase64Codec& Codec, const unsigned char* In,
                                 std::size_t Count, char* Out, std::size_t Size) noexcept;

/// Writes the last group of Rest (0, 1 or 2) bytes at In, the bits of the missing bytes
/// zero, with LookUp(v) giving the character of the 6-bit value v, then its pads when
/// Padding (RFC 4648, section 4); returns the end at Out.
template <class TLookUp>
char* Base64EncodeFinal(const TLookUp& LookUp, const unsigned char* In, std::size_t Rest, char Pad,
                        bool Padding, char* Out) {
  if (Rest == 0)
    return Out;
  const unsigned B0 = In[0], B1 = Rest == 2 ? In[1] : 0U;
  Out[0] = LookUp(B0 >> 2);
  Out[1] = LookUp(((B0 & 3U) << 4) | (B1 >> 4));
  if (Rest == 2)
    Out[2] = LookUp((B1 & 15U) << 2);
  if (!Padding)
    return Out + Rest + 1;
  if (Rest == 1)
    Out[2] = Pad;
  Out[3] = Pad;
  return Out + 4;
}

/// Decodes Text into Out, which has room for Room bytes, under Policy. On success the
/// result's Size is the number of bytes written. The first fault found is reported with
/// its 0-based position (the text's end for Truncated); when the text is good but Room too
/// small, BufferTooSmall with the size needed. The classic policy needs room for
/// 3 * (Text.size() / 4) bytes, and writes all three bytes of a padded group (the padded
/// ones zero) though it counts only those the group carries.
MD5B64_API TCodingResult Base64DecodeCore(std::string_view Text, std::uint8_t* Out,
                                          std::size_t Room, const TBase64Codec& Codec,
                                          TBase64Policy Policy) noexcept;

} // namespace md5b64::internal

#endif
