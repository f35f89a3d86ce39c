// SPDX-License-Identifier: MIT
// Base64Core: the one Base64 codec behind both front doors, the classic coder classes and the
// one-call functions. It takes the alphabet (or its reverse table), the pad, the policy and
// the line layout, and reports faults as a TCodingResult with 0-based positions; each door
// turns that into its own errors.
#ifndef MD5B64_CODERS_INTERNAL_BASE64CORE_H
#define MD5B64_CODERS_INTERNAL_BASE64CORE_H

#include "md5b64/Export.h"

#include "coders/Base64.h"
#include "coders/Base64Alphabets.h"
#include "coders/CodingResult.h"
#include "coders/internal/Base64Blocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
/// does not fit in a size_t. Inline, as the short paths of both doors ask it for each digest.
constexpr std::size_t Base64EncodedSizeOrNone(std::size_t ByteCount, bool Padding,
                                              std::size_t LineLength) noexcept {
  // SIZE_MAX itself is then taken for too large: no buffer can be that large anyway.
  return Base64EncodedSizeIfFits(ByteCount, Padding, LineLength)
      .value_or(static_cast<std::size_t>(-1));
}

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

/// Below this many bytes, a line in an alphabet with a pair table is coded through it: the
/// vector coder's set-up would cost more than it saves.
inline constexpr std::size_t Base64ShortBytes = 48;

/// Encodes the Count bytes at In, fewer than Base64ShortBytes, on one line through
/// Codec.Pairs, which must be set; returns the end at Out. Inline, so that a digest is coded
/// without a call. Two groups come from one load of eight bytes while eight remain, and
/// each group is two look-ups of 12 bits.
inline char* Base64EncodeShortLine(const TBase64Codec& Codec, const unsigned char* In,
                                   std::size_t Count, char* Out) noexcept {
  const TBase64PairTable& Pairs = *Codec.Pairs;
  const auto PutPair = [&Pairs](std::uint64_t Twelve, char* At) noexcept {
    std::memcpy(At, Pairs[Twelve & 4095U].data(), 2);
  };
  std::size_t At = 0;
  for (; Count - At >= 8; At += 6, Out += 8) {
    const unsigned char* P = In + At;
    // Most significant byte first; compilers make this one load.
    const std::uint64_t Bits =
        (static_cast<std::uint64_t>(P[0]) << 56) | (static_cast<std::uint64_t>(P[1]) << 48) |
        (static_cast<std::uint64_t>(P[2]) << 40) | (static_cast<std::uint64_t>(P[3]) << 32) |
        (static_cast<std::uint64_t>(P[4]) << 24) | (static_cast<std::uint64_t>(P[5]) << 16) |
        (static_cast<std::uint64_t>(P[6]) << 8) | P[7];
    PutPair(Bits >> 52, Out);
    PutPair(Bits >> 40, Out + 2);
    PutPair(Bits >> 28, Out + 4);
    PutPair(Bits >> 16, Out + 6);
  }
  for (; Count - At >= 3; At += 3, Out += 4) {
    const std::uint32_t Bits = (static_cast<std::uint32_t>(In[At]) << 16) |
                               (static_cast<std::uint32_t>(In[At + 1]) << 8) | In[At + 2];
    PutPair(Bits >> 12, Out);
    PutPair(Bits, Out + 2);
  }
  const char* Table = Codec.Chars;
  return Base64EncodeFinal([Table](unsigned Value) noexcept { return Table[Value]; }, In + At,
                           Count - At, Codec.Pad, Codec.Padding, Out);
}

/// Encodes Count bytes on one line at Out, which has room for all of it; returns its end.
inline char* Base64EncodeLine(const TBase64Codec& Codec, const unsigned char* In, std::size_t Count,
                              char* Out) noexcept {
  if (Count < Base64ShortBytes && Codec.Pairs != nullptr)
    return Base64EncodeShortLine(Codec, In, Count, Out);
  const char* Table = Codec.Chars;
  const std::size_t Groups = Count / 3;
  EncodeGroups(Table, In, Count, Out);
  return Base64EncodeFinal([Table](unsigned Value) noexcept { return Table[Value]; },
                           In + 3 * Groups, Count - 3 * Groups, Codec.Pad, Codec.Padding,
                           Out + 4 * Groups);
}

/// The classic group step: the four characters at Group, which start at Offset of the text,
/// into Out[0..2]. Size is how many of the three bytes the group carries: 3, or 2 or 1 when
/// it ends in one or two pads (RFC 4648, section 4); the bits a pad stands for are 0.
inline TCodingResult Base64DecodeClassicGroup(const std::uint8_t* Table, char Pad,
                                              const char* Group, std::size_t Offset,
                                              std::uint8_t* Out) noexcept {
  const auto HasEntry = [Group](std::size_t At) noexcept {
    return static_cast<unsigned char>(Group[At]) - 1U < 127U;
  };
  // A character outside the alphabet has no bits to give; mixing its entry into the group
  // would only corrupt the bytes around it.
  const auto EntryOf = [&](std::size_t At) noexcept {
    return HasEntry(At) ? Table[static_cast<unsigned char>(Group[At]) - 1U] : Base64NotInAlphabet;
  };
  const auto Bad = [Offset](std::size_t At) noexcept {
    return TCodingResult{TCodingError::InvalidCharacter, Offset + At, 0};
  };
  const std::uint32_t V0 = EntryOf(0);
  if (V0 == Base64NotInAlphabet)
    return Bad(0);
  const std::uint32_t V1 = EntryOf(1);
  if (V1 == Base64NotInAlphabet)
    return Bad(1);
  std::uint32_t Value = (V0 << 18) | (V1 << 12);
  std::size_t Carried = 3;
  // A character without an entry is never taken for the pad.
  if (!HasEntry(2))
    return Bad(2);
  if (Group[2] == Pad) {
    if (!HasEntry(3))
      return Bad(3);
    if (Group[3] != Pad)
      return TCodingResult{TCodingError::MisplacedPad, Offset + 2, 0};
    Carried = 1;
  } else {
    const std::uint32_t V2 = EntryOf(2);
    if (V2 == Base64NotInAlphabet)
      return Bad(2);
    Value |= V2 << 6;
    if (!HasEntry(3))
      return Bad(3);
    if (Group[3] == Pad) {
      Carried = 2;
    } else {
      const std::uint32_t V3 = EntryOf(3);
      if (V3 == Base64NotInAlphabet)
        return Bad(3);
      Value |= V3;
    }
  }
  Out[0] = static_cast<std::uint8_t>(Value >> 16);
  Out[1] = static_cast<std::uint8_t>(Value >> 8);
  Out[2] = static_cast<std::uint8_t>(Value);
  return TCodingResult{TCodingError::None, 0, Carried};
}

/// The classic policy of Base64DecodeCore, inline so that the classic door decodes a digest
/// without a call more than before.
[[gnu::always_inline]] inline TCodingResult
Base64DecodeClassic(std::string_view In, std::uint8_t* Out, std::size_t Room,
                    const TBase64Codec& Codec) noexcept {
  if (Room / 3 < In.size() / 4)
    return TCodingResult{TCodingError::BufferTooSmall, In.size() / 4 * 3, 0};
  const std::uint8_t* Table = Codec.Reverse;
  const char Pad = Codec.Pad;
  // A pad that is also an alphabet character is told from one only by its place in the
  // group, which the bulk path does not look at.
  const auto PadCode = static_cast<unsigned char>(Pad);
  const bool Bulk = Codec.Bulk && !(PadCode - 1U < 127U && Table[PadCode - 1U] < 64);
  std::size_t Count = 0;
  for (std::size_t Offset = 0; Offset < In.size(); Offset += 4) {
    if (Bulk) {
      // Up to the first group that holds anything but alphabet characters: a pad, or a
      // fault, which the checked step below then reports.
      const std::size_t Done =
          DecodeGroups(Table, In.data() + Offset, In.size() - Offset, Out + Count);
      Offset += Done;
      Count += Done / 4 * 3;
      if (Offset == In.size())
        break;
    }
    // A last group of fewer than four characters cannot be decoded.
    if (In.size() - Offset < 4)
      return TCodingResult{TCodingError::Truncated, In.size(), 0};
    const TCodingResult Group =
        Base64DecodeClassicGroup(Table, Pad, In.data() + Offset, Offset, Out + Count);
    if (!Group)
      return Group;
    Count += Group.Size;
  }
  return TCodingResult{TCodingError::None, 0, Count};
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
