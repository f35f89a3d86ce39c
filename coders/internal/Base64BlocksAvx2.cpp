// SPDX-License-Identifier: MIT
// Base64BlocksAvx2: the AVX2 kernels of the bulk Base64 coding, 24 bytes or 32 characters a
// round. This file alone is built for AVX2; the dispatch calls it only where the processor
// has it.
#include "coders/Base64Alphabets.h"
#include "coders/internal/Base64Blocks.h"
#include "coders/internal/Base64Kernels.h"

#include <cstddef>
#include <cstdint>
#include <immintrin.h>
#include <string_view>

// Built with AVX2 instructions throughout, this file includes nothing with inline functions
// of its own that another file could also use: the linker would be free to keep this file's
// copy for everyone, and a processor without AVX2 would then fault in plain code.
#ifndef __AVX2__
#error "Base64BlocksAvx2.cpp must be built with AVX2 enabled (see CMakeLists.txt)"
#endif

namespace md5b64::internal {

namespace {

// Entry v of a table held as N pieces of 16 entries, each piece in both halves (a shuffle
// stays within its 16-byte half). A byte shuffle looks up 16 entries: piece k answers for
// the values whose upper half is k, and the others are made to miss (a shuffle index with
// its top bit set gives 0). A value of 16N or more misses every piece and gives 0.
template <std::size_t N> __m256i LookUpPieces(const __m256i (&Pieces)[N], __m256i Values) noexcept {
  const __m256i Miss = _mm256_set1_epi8(0x70);
  __m256i Result = _mm256_shuffle_epi8(Pieces[0], _mm256_adds_epu8(Values, Miss));
  for (std::size_t K = 1; K < N; ++K) {
    const __m256i Index = _mm256_adds_epu8(
        _mm256_xor_si256(Values, _mm256_set1_epi8(static_cast<char>(16 * K))), Miss);
    Result = _mm256_or_si256(Result, _mm256_shuffle_epi8(Pieces[K], Index));
  }
  return Result;
}

__m128i Load16(const void* In) noexcept {
  return _mm_loadu_si128(static_cast<const __m128i*>(In));
}

// The rounds of an encoding kernel, whatever way TKernel turns values into characters.
template <class TKernel> struct TEncodeRounds {
  // Eight groups: twelve bytes into each half, from two loads of 16 bytes.
  void Round(const unsigned char* In, char* Out) const noexcept {
    const __m256i Bytes = _mm256_setr_m128i(Load16(In), Load16(In + 12));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out), Self().Characters(Bytes));
  }

  // Four groups, in the low half alone, for the end of an input: 16 bytes read.
  void HalfRound(const unsigned char* In, char* Out) const noexcept {
    const __m128i Low =
        _mm256_castsi256_si128(Self().Characters(_mm256_castsi128_si256(Load16(In))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), Low);
  }

private:
  const TKernel& Self() const noexcept { return static_cast<const TKernel&>(*this); }
};

struct TEncodeKernel : TEncodeRounds<TEncodeKernel> {
  // The last load of a round starts 12 bytes before the round's end and reads 16.
  static constexpr std::size_t BytesRead = 3 * 8 + 4;

  // Table[v] for values below 64, by quarters.
  __m256i Quarters[4];

  explicit TEncodeKernel(const char* Table) noexcept {
    for (int Q = 0; Q < 4; ++Q)
      Quarters[Q] = _mm256_broadcastsi128_si256(Load16(Table + 16 * Q));
  }

  // Each 32-bit lane gets the bytes b1 b0 b2 b1 of its group of three, so that every 6-bit
  // value lies within one 16-bit half, where a multiplication moves it into place; then the
  // look-up. Every step stays within its 16-byte half.
  static __m256i Values(__m256i Bytes) noexcept {
    const __m256i Spread = _mm256_shuffle_epi8(
        Bytes, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, //
                                1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m256i High = _mm256_mulhi_epu16(_mm256_and_si256(Spread, _mm256_set1_epi32(0x0FC0FC00)),
                                            _mm256_set1_epi32(0x04000040));
    const __m256i Low = _mm256_mullo_epi16(_mm256_and_si256(Spread, _mm256_set1_epi32(0x003F03F0)),
                                           _mm256_set1_epi32(0x01000010));
    return _mm256_or_si256(High, Low);
  }

  __m256i Characters(__m256i Bytes) const noexcept { return LookUpPieces(Quarters, Values(Bytes)); }
};

// The 62 characters that both known alphabets, and others, start with.
const char* const Letters = Base64StandardChars.data();

// A table whose first 62 characters are Letters, whatever its last two: each value becomes
// its character by adding the offset of its range, found with one shuffle instead of four.
struct TLettersEncodeKernel : TEncodeRounds<TLettersEncodeKernel> {
  static constexpr std::size_t BytesRead = TEncodeKernel::BytesRead;

  // By range: 0 for 26 to 51, 1 to 10 for 52 to 61, 11 and 12 for 62 and 63, 13 for 0 to 25.
  __m256i Offsets;

  explicit TLettersEncodeKernel(const char* Table) noexcept {
    const auto Offset = [](int Char, int Value) noexcept {
      return static_cast<char>(static_cast<unsigned char>(Char - Value));
    };
    const char Digit = Offset('0', 52);
    Offsets = _mm256_broadcastsi128_si256(
        _mm_setr_epi8(Offset('a', 26), Digit, Digit, Digit, Digit, Digit, Digit, Digit, Digit,
                      Digit, Digit, Offset(static_cast<unsigned char>(Table[62]), 62),
                      Offset(static_cast<unsigned char>(Table[63]), 63), Offset('A', 0), 0, 0));
  }

  // Whether Table starts with Letters.
  static bool Fits(const char* Table) noexcept {
    const __m256i Head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Table));
    const __m256i Tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Table + 30));
    const __m256i HeadWanted = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Letters));
    const __m256i TailWanted = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Letters + 30));
    const __m256i Same =
        _mm256_and_si256(_mm256_cmpeq_epi8(Head, HeadWanted), _mm256_cmpeq_epi8(Tail, TailWanted));
    return _mm256_movemask_epi8(Same) == -1;
  }

  __m256i Characters(__m256i Bytes) const noexcept {
    const __m256i Values = TEncodeKernel::Values(Bytes);
    __m256i Range = _mm256_subs_epu8(Values, _mm256_set1_epi8(51));
    const __m256i Capitals = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), Values);
    Range = _mm256_or_si256(Range, _mm256_and_si256(Capitals, _mm256_set1_epi8(13)));
    return _mm256_add_epi8(Values, _mm256_shuffle_epi8(Offsets, Range));
  }
};

template <class TKernel>
std::size_t EncodeWith(const TKernel& Kernel, const unsigned char* In, std::size_t Count,
                       char* Out) noexcept {
  std::size_t Done = 0;
  for (; Count - Done >= TKernel::BytesRead; Done += 24)
    Kernel.Round(In + Done, Out + Done / 3 * 4);
  for (; Count - Done >= 16; Done += 12)
    Kernel.HalfRound(In + Done, Out + Done / 3 * 4);
  return Done;
}

// Lines of whole groups with CR LF after each. The groups after the last whole round of a
// line go in one more half round where 16 bytes can be read: more lines follow then, and what
// it writes past the line, the break and the next line write over. Elsewhere they go one at
// a time.
template <class TKernel>
void EncodeLinesWith(const TKernel& Kernel, const char* Table, const unsigned char* In,
                     std::size_t Lines, std::size_t LineBytes, char* Out) noexcept {
  const unsigned char* const InEnd = In + Lines * LineBytes;
  for (; Lines > 0; --Lines) {
    const unsigned char* const LineEnd = In + LineBytes;
    for (; LineEnd - In >= 24 && InEnd - In >= 28; In += 24, Out += 32)
      Kernel.Round(In, Out);
    for (; LineEnd - In >= 12 && InEnd - In >= 16; In += 12, Out += 16)
      Kernel.HalfRound(In, Out);
    if (In != LineEnd && InEnd - In >= 16) {
      Kernel.HalfRound(In, Out);
      Out += (LineEnd - In) / 3 * 4;
      In = LineEnd;
    }
    // The line's last groups, where a half round would read past the input.
    const auto Left = static_cast<std::size_t>(LineEnd - In);
    EncodeGroupsPortable(Table, In, Left, Out);
    Out += Left / 3 * 4;
    In = LineEnd;
    Out[0] = '\r';
    Out[1] = '\n';
    Out += 2;
  }
}

} // namespace

std::size_t EncodeGroupsAvx2(const char* Table, const unsigned char* In, std::size_t Count,
                             char* Out) noexcept {
  static_assert(TEncodeKernel::BytesRead == EncodeAvx2Minimum);
  if (TLettersEncodeKernel::Fits(Table))
    return EncodeWith(TLettersEncodeKernel(Table), In, Count, Out);
  return EncodeWith(TEncodeKernel(Table), In, Count, Out);
}

void EncodeLinesAvx2(const char* Table, const unsigned char* In, std::size_t Lines,
                     std::size_t LineBytes, char* Out) noexcept {
  if (TLettersEncodeKernel::Fits(Table))
    EncodeLinesWith(TLettersEncodeKernel(Table), Table, In, Lines, LineBytes, Out);
  else
    EncodeLinesWith(TEncodeKernel(Table), Table, In, Lines, LineBytes, Out);
}

namespace {

// 32 6-bit values, eight groups, to 24 bytes at Out; 32 bytes are written.
void StoreGroups(__m256i Values, std::uint8_t* Out) noexcept {
  // Pairs of values into 12 bits, pairs of those into the 24 bits of a group; then the
  // three bytes of each group, most significant first, packed together.
  const __m256i Twelve = _mm256_maddubs_epi16(Values, _mm256_set1_epi32(0x01400140));
  const __m256i Groups = _mm256_madd_epi16(Twelve, _mm256_set1_epi32(0x00011000));
  // A shuffle index with its top bit set makes a zero byte; spelled as a char so that the
  // same text compiles where char is unsigned.
  constexpr char Z = static_cast<char>(0x80);
  const __m256i Bytes = _mm256_shuffle_epi8(
      Groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, Z, Z, Z, Z, //
                               2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, Z, Z, Z, Z));
  const __m256i Packed =
      _mm256_permutevar8x32_epi32(Bytes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out), Packed);
}

// The reverse table as eight pieces of 16 entries by code, each in both halves: piece k
// holds the codes 16k to 16k + 15. Code 0 has no entry, and entries of 64 or more are no
// 6-bit values: both get their top bit set, which marks a character for the checked path.
struct TDecodeKernel {
  __m256i Pieces[8];

  explicit TDecodeKernel(const std::uint8_t* Table) noexcept {
    const __m128i Top = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i Largest = _mm_set1_epi8(63);
    for (int K = 0; K < 8; ++K) {
      __m128i Piece;
      if (K == 0)
        Piece = _mm_or_si128(_mm_slli_si128(Load16(Table), 1), _mm_cvtsi32_si128(0x80));
      else
        Piece = Load16(Table + 16 * K - 1);
      const __m128i Sixes = _mm_cmpeq_epi8(_mm_min_epu8(Piece, Largest), Piece);
      Piece = _mm_or_si128(Piece, _mm_andnot_si128(Sixes, Top));
      Pieces[K] = _mm256_broadcastsi128_si256(Piece);
    }
  }

  // 32 characters to 24 bytes at Out; 32 bytes are written. False, with nothing written,
  // when a character is not for this path.
  bool Round(const char* In, std::uint8_t* Out) const noexcept {
    const __m256i Codes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(In));
    // A code above 127 misses every piece and gives 0; its own top bit marks it.
    const __m256i Values = LookUpPieces(Pieces, Codes);
    if (_mm256_movemask_epi8(_mm256_or_si256(Codes, Values)) != 0)
      return false;
    StoreGroups(Values, Out);
    return true;
  }
};

} // namespace

namespace {

// Plain arrays: a standard container's member functions, built here for AVX2, could be the
// copy that the linker keeps for every file.
struct TNibbles {
  std::uint8_t Bytes[16];
};

// A reverse table told by the halves of each code, for an alphabet that is A-Z a-z 0-9 and
// two more characters below 128. The upper halves with the same set of lower halves in the
// alphabet form a class, with a bit of its own: High[upper] is that bit, and Low[lower] has
// the bit of every class that lacks the lower half. A code is in the alphabet when the two
// have no bit in common. The values of each upper half's characters lie at one offset from
// their codes, but for one character, whose offset sits eight places further on.
struct TNibbleTables {
  TNibbles Low{};
  TNibbles High{};
  TNibbles Offsets{};
  unsigned char Odd = 0;
  // The reverse table itself, entries of 64 and more as 255, to know the alphabet by.
  std::uint8_t Reverse[128]{};
  bool Ok = true;
};

constexpr unsigned OffsetPlace(unsigned Code, unsigned char Odd) {
  return (Code >> 4) | (Code == Odd ? 8U : 0U);
}

constexpr TNibbleTables MakeNibbleTables(std::string_view Alphabet, unsigned char Odd) {
  TNibbleTables Tables;
  Tables.Odd = Odd;
  for (auto& Entry : Tables.Reverse)
    Entry = 255;
  unsigned Lows[16]{};
  for (unsigned Value = 0; Value < 64; ++Value) {
    const auto Code = static_cast<unsigned char>(Alphabet[Value]);
    Tables.Reverse[Code - 1U] = static_cast<std::uint8_t>(Value);
    Lows[Code >> 4] |= 1U << (Code & 15U);
    Tables.Offsets.Bytes[OffsetPlace(Code, Odd)] =
        static_cast<std::uint8_t>((Value - Code) & 0xFFU);
  }
  unsigned Classes[8]{};
  unsigned Count = 0;
  for (unsigned Upper = 0; Upper < 16; ++Upper) {
    unsigned Class = 0;
    while (Class < Count && Classes[Class] != Lows[Upper])
      ++Class;
    if (Class == Count) {
      if (Count == 8) {
        Tables.Ok = false;
        return Tables;
      }
      Classes[Count++] = Lows[Upper];
    }
    Tables.High.Bytes[Upper] = static_cast<std::uint8_t>(1U << Class);
  }
  for (unsigned Lower = 0; Lower < 16; ++Lower)
    for (unsigned Class = 0; Class < Count; ++Class)
      if ((Classes[Class] >> Lower & 1U) == 0)
        Tables.Low.Bytes[Lower] = static_cast<std::uint8_t>(Tables.Low.Bytes[Lower] | 1U << Class);
  // Every byte is told right: in the alphabet or not, and its value by its offset.
  for (unsigned Code = 0; Code < 256; ++Code) {
    const bool In = Code >= 1 && Code <= 127 && Tables.Reverse[Code - 1] < 64;
    const bool Told = (Tables.Low.Bytes[Code & 15U] & Tables.High.Bytes[Code >> 4]) == 0;
    if (In != Told || (In && ((Code + Tables.Offsets.Bytes[OffsetPlace(Code, Odd)]) & 0xFFU) !=
                                 Tables.Reverse[Code - 1]))
      Tables.Ok = false;
  }
  return Tables;
}

constexpr TNibbleTables StandardNibbles = MakeNibbleTables(Base64StandardChars, '/');
constexpr TNibbleTables UrlNibbles = MakeNibbleTables(Base64UrlChars, '_');
static_assert(StandardNibbles.Ok && UrlNibbles.Ok);

__m256i Broadcast(const TNibbles& Nibbles) noexcept {
  return _mm256_broadcastsi128_si256(Load16(Nibbles.Bytes));
}

// Whether Table decodes as Tables.Reverse does: the same 6-bit entries, and no 6-bit entry
// elsewhere.
bool SameAlphabet(const std::uint8_t* Table, const TNibbleTables& Tables) noexcept {
  const __m256i Largest = _mm256_set1_epi8(63);
  __m256i Same = _mm256_set1_epi32(-1);
  // Four loads, the last two overlapping, cover the 127 entries.
  for (std::size_t Load = 0; Load < 4; ++Load) {
    const std::size_t At = Load < 3 ? 32 * Load : 95;
    const __m256i Entries = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Table + At));
    const __m256i Sixes = _mm256_cmpeq_epi8(_mm256_min_epu8(Entries, Largest), Entries);
    // Entries of 64 and more become 255, as in Tables.Reverse.
    const __m256i Plain =
        _mm256_or_si256(Entries, _mm256_andnot_si256(Sixes, _mm256_set1_epi32(-1)));
    const __m256i Wanted =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Tables.Reverse + At));
    Same = _mm256_and_si256(Same, _mm256_cmpeq_epi8(Plain, Wanted));
  }
  return _mm256_movemask_epi8(Same) == -1;
}

struct TNibbleDecodeKernel {
  __m256i Low, High, Offsets, Odd;

  explicit TNibbleDecodeKernel(const TNibbleTables& Tables) noexcept
      : Low(Broadcast(Tables.Low)), High(Broadcast(Tables.High)),
        Offsets(Broadcast(Tables.Offsets)), Odd(_mm256_set1_epi8(static_cast<char>(Tables.Odd))) {}

  bool Round(const char* In, std::uint8_t* Out) const noexcept {
    const __m256i Codes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(In));
    const __m256i Nibble = _mm256_set1_epi8(0x0F);
    const __m256i Uppers = _mm256_and_si256(_mm256_srli_epi32(Codes, 4), Nibble);
    const __m256i Faults =
        _mm256_and_si256(_mm256_shuffle_epi8(Low, _mm256_and_si256(Codes, Nibble)),
                         _mm256_shuffle_epi8(High, Uppers));
    if (!_mm256_testz_si256(Faults, Faults))
      return false;
    const __m256i Place = _mm256_or_si256(
        Uppers, _mm256_and_si256(_mm256_cmpeq_epi8(Codes, Odd), _mm256_set1_epi8(8)));
    StoreGroups(_mm256_add_epi8(Codes, _mm256_shuffle_epi8(Offsets, Place)), Out);
    return true;
  }
};

template <class TKernel>
std::size_t DecodeWith(const TKernel& Kernel, const char* In, std::size_t Count,
                       std::uint8_t* Out) noexcept {
  std::size_t Done = 0;
  static_assert(DecodeAvx2Minimum >= 44);
  // A round writes 32 bytes for its 24: it needs 11 more groups' room ahead of it.
  for (; Count - Done >= 44; Done += 32)
    if (!Kernel.Round(In + Done, Out + Done / 4 * 3))
      break;
  return Done;
}

} // namespace

std::size_t DecodeGroupsAvx2(const std::uint8_t* Table, const char* In, std::size_t Count,
                             std::uint8_t* Out) noexcept {
  // The known alphabets by their halves, two shuffles a round; any other by the table's
  // eight pieces.
  if (SameAlphabet(Table, StandardNibbles))
    return DecodeWith(TNibbleDecodeKernel(StandardNibbles), In, Count, Out);
  if (SameAlphabet(Table, UrlNibbles))
    return DecodeWith(TNibbleDecodeKernel(UrlNibbles), In, Count, Out);
  return DecodeWith(TDecodeKernel(Table), In, Count, Out);
}

} // namespace md5b64::internal
