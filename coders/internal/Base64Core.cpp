// SPDX-License-Identifier: MIT
// Base64Core: the one Base64 encoder and decoder, on the bulk group coders.
#include "coders/internal/Base64Core.h"

#include "coders/internal/Base64Blocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace md5b64::internal {

constexpr std::size_t NoSize = std::numeric_limits<std::size_t>::max();

std::size_t Base64EncodedSizeOrNone(std::size_t ByteCount, bool Padding,
                                    std::size_t LineLength) noexcept {
  const std::size_t Groups = ByteCount / 3, Rest = ByteCount % 3;
  if (Groups > NoSize / 4)
    return NoSize;
  std::size_t Chars = 4 * Groups;
  const std::size_t Tail = Rest == 0 ? 0 : Padding ? 4 : Rest + 1;
  if (Tail > NoSize - Chars)
    return NoSize;
  Chars += Tail;
  if (LineLength == 0 || Chars == 0)
    return Chars;
  const std::size_t Breaks = (Chars - 1) / LineLength;
  if (Breaks > (NoSize - Chars) / 2)
    return NoSize;
  return Chars + 2 * Breaks;
}

namespace {

// The two characters of every 12-bit value: two look-ups for a group instead of four.

constexpr TBase64PairTable MakePairTable(std::string_view Chars) {
  TBase64PairTable Table{};
  for (std::size_t Value = 0; Value < Table.size(); ++Value)
    Table[Value] = {Chars[Value >> 6], Chars[Value & 63U]};
  return Table;
}

} // namespace

const TBase64PairTable Base64StandardPairs = MakePairTable(Base64StandardChars);
const TBase64PairTable Base64UrlPairs = MakePairTable(Base64UrlChars);

namespace {

// The line length of MIME bodies (RFC 2045, section 6.8), the most common layout.
constexpr std::size_t MimeLine = 76;

// Below this many bytes the groups are coded here, without the vector coder.
constexpr std::size_t ShortBytes = 48;

void PutPair(const TBase64PairTable& Pairs, std::uint64_t Twelve, char* Out) noexcept {
  std::memcpy(Out, Pairs[Twelve & 4095U].data(), 2);
}

// The Count / 3 whole groups of a digest or a key, shorter than ShortBytes: the vector
// coder's set-up would cost more than it saves. Two groups come from one load of eight bytes
// while eight remain, and each group is two look-ups of 12 bits.
inline void EncodeShort(const TBase64PairTable& Pairs, const unsigned char* In, std::size_t Count,
                        char* Out) noexcept {
  std::size_t At = 0;
  for (; Count - At >= 8; At += 6, Out += 8) {
    const unsigned char* P = In + At;
    // Most significant byte first; compilers make this one load.
    const std::uint64_t Bits =
        (static_cast<std::uint64_t>(P[0]) << 56) | (static_cast<std::uint64_t>(P[1]) << 48) |
        (static_cast<std::uint64_t>(P[2]) << 40) | (static_cast<std::uint64_t>(P[3]) << 32) |
        (static_cast<std::uint64_t>(P[4]) << 24) | (static_cast<std::uint64_t>(P[5]) << 16) |
        (static_cast<std::uint64_t>(P[6]) << 8) | P[7];
    PutPair(Pairs, Bits >> 52, Out);
    PutPair(Pairs, Bits >> 40, Out + 2);
    PutPair(Pairs, Bits >> 28, Out + 4);
    PutPair(Pairs, Bits >> 16, Out + 6);
  }
  for (; Count - At >= 3; At += 3, Out += 4) {
    const std::uint32_t Bits = (static_cast<std::uint32_t>(In[At]) << 16) |
                               (static_cast<std::uint32_t>(In[At + 1]) << 8) | In[At + 2];
    PutPair(Pairs, Bits >> 12, Out);
    PutPair(Pairs, Bits, Out + 2);
  }
}

// Encodes Count bytes on one line at Out, which has room for all of it; returns its end.
inline char* EncodeLine(const TBase64Codec& Codec, const unsigned char* In, std::size_t Count,
                        char* Out) noexcept {
  const char* Table = Codec.Chars;
  const std::size_t Groups = Count / 3;
  if (Count >= ShortBytes || Codec.Pairs == nullptr)
    EncodeGroups(Table, In, Count, Out);
  else
    EncodeShort(*Codec.Pairs, In, Count, Out);
  return Base64EncodeFinal([Table](unsigned Value) noexcept { return Table[Value]; },
                           In + 3 * Groups, Count - 3 * Groups, Codec.Pad, Codec.Padding,
                           Out + 4 * Groups);
}

// Copies Count characters, at least 16, in moves of 16 that the compiler keeps inline; the
// last move overlaps the one before. For line-sized runs a call of memcpy costs more.
inline void CopyRun(char* Out, const char* In, std::size_t Count) noexcept {
  for (std::size_t At = 0; At + 16 < Count; At += 16)
    std::memcpy(Out + At, In + At, 16);
  std::memcpy(Out + Count - 16, In + Count - 16, 16);
}

// Copies the whole lines of Line characters from At on to Out, each after CR LF where a
// line ends at Column. Returns the end at Out; At and Column move on.
char* CopyLines(const char*& At, const char* End, std::size_t Line, std::size_t& Column,
                char* Out) noexcept {
  for (; static_cast<std::size_t>(End - At) >= Line; At += Line) {
    if (Column == Line) {
      *Out++ = '\r';
      *Out++ = '\n';
    }
    CopyRun(Out, At, Line);
    Out += Line;
    Column = Line;
  }
  return Out;
}

} // namespace

void Base64EncodeCore(const TBase64Codec& Codec, const unsigned char* In, std::size_t Count,
                      char* Out, std::size_t Size) noexcept {
  const std::size_t Line = Codec.LineLength;
  std::size_t Left = Count;
  if (Line == 0 || Size <= Line) {
    EncodeLine(Codec, In, Left, Out);
    return;
  }
  // Lines of whole groups: every line but the last is coded where it goes, its break
  // included, in one call of the bulk coder; the last line as a short one-line text.
  if (Line % 4 == 0) {
    const std::size_t LineBytes = Line / 4 * 3, Lines = (Size - 1) / (Line + 2);
    EncodeLines(Codec.Chars, In, Lines, LineBytes, Out);
    EncodeLine(Codec, In + Lines * LineBytes, Left - Lines * LineBytes, Out + Lines * (Line + 2));
    return;
  }
  // Other lines split groups: pieces are coded on one line into a buffer of our own, in bulk,
  // and copied out a line at a time.
  constexpr std::size_t PieceBytes = 3 * 1024;
  char Piece[PieceBytes / 3 * 4 + 4];
  std::size_t Column = 0;
  while (Left > 0) {
    // The last piece takes the final group with its pads.
    const std::size_t Take = Left <= PieceBytes + 2 ? Left : PieceBytes;
    const char* PieceEnd = EncodeLine(Codec, In, Take, Piece);
    In += Take;
    Left -= Take;
    const char* At = Piece;
    // The rest of the line that the last piece left open.
    if (Column != 0) {
      const std::size_t Run = std::min(static_cast<std::size_t>(PieceEnd - At), Line - Column);
      std::memcpy(Out, At, Run);
      Out += Run;
      At += Run;
      Column += Run;
    }
    if (Line >= 16)
      Out = CopyLines(At, PieceEnd, Line, Column, Out);
    while (At != PieceEnd) {
      if (Column == Line) {
        *Out++ = '\r';
        *Out++ = '\n';
        Column = 0;
      }
      const std::size_t Run = std::min(static_cast<std::size_t>(PieceEnd - At), Line - Column);
      std::memcpy(Out, At, Run);
      Out += Run;
      At += Run;
      Column += Run;
    }
  }
}

namespace {

bool IsAsciiWhitespace(unsigned char C) noexcept {
  return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f';
}

// Copies up to Most lines of Line characters, each followed by a break of BreakSize (CR LF
// or LF), from In to Gathered without their breaks; stops before a line without its break.
// FixedLine is Line when that is known here (the copies are then unrolled), or 0. Returns the
// number of lines copied.
template <std::size_t FixedLine, std::size_t BreakSize>
std::size_t GatherLines(const char* In, std::size_t Most, std::size_t Line,
                        char* Gathered) noexcept {
  if constexpr (FixedLine != 0)
    Line = FixedLine;
  std::size_t Lines = 0;
  for (; Lines < Most; ++Lines, In += Line + BreakSize, Gathered += Line) {
    if (BreakSize == 2 ? In[Line] != '\r' || In[Line + 1] != '\n' : In[Line] != '\n')
      break;
    CopyRun(Gathered, In, Line);
  }
  return Lines;
}

// The one decoder of every form. Runs of plain groups go through the bulk decoder; a checked
// step takes one character at a time where whitespace, line breaks, pads or faults are, and
// until the next group starts. When Out runs out, the decoder goes on counting, so that the
// size needed can be told.
TCodingResult DecodeForms(std::string_view Text, std::uint8_t* Out, std::size_t Room,
                          const TBase64Codec& Codec, bool Strict) noexcept {
  const std::uint8_t* Table = Codec.Reverse;
  const char Pad = Codec.Pad;
  const std::size_t Line = Strict ? Codec.LineLength : 0;
  const char* In = Text.data();
  const std::size_t End = Text.size();

  std::size_t Pos = 0, Written = 0, Needed = 0;
  bool Overflow = false;
  // The quantum being gathered: its characters' bits and how many there are.
  std::uint32_t Bits = 0;
  std::size_t Quantum = 0;
  // The pads seen and the number the last group needs; where its last character stands.
  std::size_t Pads = 0, PadsNeeded = 0, LastData = 0;
  // Characters on the current line, for the strict wrapped forms.
  std::size_t Column = 0;

  const auto Fail = [](TCodingError Kind, std::size_t At) noexcept {
    return TCodingResult{Kind, At, 0};
  };
  const auto Put = [&](std::uint8_t Byte) noexcept {
    if (!Overflow && Written < Room)
      Out[Written++] = Byte;
    else
      Overflow = true;
    ++Needed;
  };

  // Text laid out in lines of whole groups, each followed by the same break, goes a few
  // dozen lines at a time: gathered without their breaks, then one call of the bulk decoder.
  // A call per line would spend about as long setting the decoder up as decoding. Strict
  // forms know their lines; forgiving decoding takes them from the text, from the last line
  // that ended in a lone CR LF or LF.
  std::size_t Layout = 0, BreakSize = 2;
  const auto CanGather = [](std::size_t Length) noexcept {
    return Length >= 16 && Length % 4 == 0 && Length <= 1024;
  };
  if (Strict && CanGather(Codec.LineLength))
    Layout = Codec.LineLength;
  // Where the current line of a forgiving text started: just after whitespace, or at 0.
  std::size_t LineStart = 0;
  char Gathered[4096];

  while (Pos < End) {
    if (Layout != 0 && Quantum == 0 && Pads == 0 && !Overflow &&
        (Strict ? Column == 0 : Pos == LineStart)) {
      const std::size_t Stride = Layout + BreakSize;
      const std::size_t Most =
          std::min(sizeof Gathered / Layout, (Room - Written) / (Layout / 4 * 3));
      std::size_t Lines = 0;
      // Each line is followed by its break and by more text, as an encoder writes it.
      const std::size_t Fit = std::min(Most, (End - Pos - 1) / Stride);
      if (Layout == MimeLine && BreakSize == 2)
        Lines = GatherLines<MimeLine, 2>(In + Pos, Fit, Layout, Gathered);
      else if (Layout == 64 && BreakSize == 1)
        Lines = GatherLines<64, 1>(In + Pos, Fit, Layout, Gathered);
      else if (BreakSize == 2)
        Lines = GatherLines<0, 2>(In + Pos, Fit, Layout, Gathered);
      else
        Lines = GatherLines<0, 1>(In + Pos, Fit, Layout, Gathered);
      if (Lines > 0) {
        const std::size_t Done = DecodeGroups(Table, Gathered, Lines * Layout, Out + Written);
        // Only whole lines count: the rest of a line with something else in it is decoded
        // again below, where the fault is found.
        const std::size_t Whole = Done / Layout;
        Pos += Whole * Stride;
        LineStart = Pos;
        Written += Whole * (Layout / 4 * 3);
        Needed += Whole * (Layout / 4 * 3);
        if (Whole == Lines)
          continue;
      }
    }
    if (Quantum == 0 && Pads == 0 && !Overflow) {
      std::size_t Limit = End - Pos;
      if (Line != 0 && Line - Column < Limit)
        Limit = Line - Column;
      // The bulk decoder writes three bytes for every group it may take.
      if ((Room - Written) / 3 < Limit / 4)
        Limit = (Room - Written) / 3 * 4;
      if (Limit >= 4) {
        const std::size_t Done = DecodeGroups(Table, In + Pos, Limit, Out + Written);
        Pos += Done;
        Column += Done;
        Written += Done / 4 * 3;
        Needed += Done / 4 * 3;
        if (Pos == End)
          break;
      }
    }
    if (Line != 0 && Column == Line) {
      // Strict and wrapped: CR LF stands here, and more text after it.
      if (In[Pos] != '\r')
        return Fail(TCodingError::MisplacedLineBreak, Pos);
      // A break that ends the text, whole or not, stands after the last line.
      if (Pos + 2 >= End)
        return Fail(TCodingError::MisplacedLineBreak, Pos);
      if (In[Pos + 1] != '\n')
        return Fail(TCodingError::MisplacedLineBreak, Pos + 1);
      Pos += 2;
      Column = 0;
      continue;
    }
    const auto C = static_cast<unsigned char>(In[Pos]);
    const std::uint8_t Value = C - 1U < 127U ? Table[C - 1U] : Base64NotInAlphabet;
    if (Value < 64) {
      if (Pads != 0)
        return Fail(TCodingError::MisplacedPad, Pos);
      Bits = (Bits << 6) | Value;
      LastData = Pos;
      if (++Quantum == 4) {
        Put(static_cast<std::uint8_t>(Bits >> 16));
        Put(static_cast<std::uint8_t>(Bits >> 8));
        Put(static_cast<std::uint8_t>(Bits));
        Bits = 0;
        Quantum = 0;
      }
    } else if (C == static_cast<unsigned char>(Pad)) {
      if (Strict && !Codec.Padding)
        return Fail(TCodingError::MisplacedPad, Pos);
      if (Pads == 0) {
        // RFC 4648, section 4: one pad after three characters, two after two.
        if (Quantum < 2)
          return Fail(TCodingError::MisplacedPad, Pos);
        PadsNeeded = 4 - Quantum;
      } else if (Pads == PadsNeeded) {
        return Fail(TCodingError::MisplacedPad, Pos);
      }
      ++Pads;
    } else if (!Strict && IsAsciiWhitespace(C)) {
      // The whole run, so that the bulk decoder is called again once, on the next data.
      const std::size_t RunStart = Pos;
      while (++Pos < End && IsAsciiWhitespace(static_cast<unsigned char>(In[Pos])))
        ;
      // A line of whole groups ended by a lone break: the next lines may be laid out alike.
      const std::size_t Run = Pos - RunStart;
      if (Quantum == 0 && Pads == 0 && CanGather(RunStart - LineStart) &&
          ((Run == 1 && C == '\n') || (Run == 2 && C == '\r' && In[RunStart + 1] == '\n'))) {
        Layout = RunStart - LineStart;
        BreakSize = Run;
      }
      LineStart = Pos;
      continue;
    } else if (Line != 0 && (C == '\r' || C == '\n')) {
      return Fail(TCodingError::MisplacedLineBreak, Pos);
    } else {
      return Fail(TCodingError::InvalidCharacter, Pos);
    }
    ++Pos;
    ++Column;
  }

  if (Pads != 0 && Pads < PadsNeeded)
    return Fail(TCodingError::Truncated, End);
  if (Quantum == 1)
    return Fail(TCodingError::Truncated, End);
  if (Quantum > 1) {
    if (Strict && Codec.Padding && Pads == 0)
      return Fail(TCodingError::Truncated, End);
    // Two characters carry one byte and four spare bits, three carry two and two spare bits.
    const std::size_t Spare = Quantum == 2 ? 4 : 2;
    if (Strict && (Bits & ((1U << Spare) - 1U)) != 0)
      return Fail(TCodingError::NonCanonical, LastData);
    Bits >>= Spare;
    if (Quantum == 3)
      Put(static_cast<std::uint8_t>(Bits >> 8));
    Put(static_cast<std::uint8_t>(Bits));
  }
  if (Overflow)
    return Fail(TCodingError::BufferTooSmall, Needed);
  return TCodingResult{TCodingError::None, 0, Written};
}

// The classic group step: the four characters at Group, which start at Offset of the text,
// into Out[0..2]. Size is how many of the three bytes the group carries: 3, or 2 or 1 when
// it ends in one or two pads (RFC 4648, section 4); the bits a pad stands for are 0.
TCodingResult DecodeClassicGroup(const std::uint8_t* Table, char Pad, const char* Group,
                                 std::size_t Offset, std::uint8_t* Out) noexcept {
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

TCodingResult DecodeClassic(std::string_view In, std::uint8_t* Out, std::size_t Room,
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
        DecodeClassicGroup(Table, Pad, In.data() + Offset, Offset, Out + Count);
    if (!Group)
      return Group;
    Count += Group.Size;
  }
  return TCodingResult{TCodingError::None, 0, Count};
}

} // namespace

TCodingResult Base64DecodeCore(std::string_view Text, std::uint8_t* Out, std::size_t Room,
                               const TBase64Codec& Codec, TBase64Policy Policy) noexcept {
  switch (Policy) {
  case TBase64Policy::Classic:
    return DecodeClassic(Text, Out, Room, Codec);
  case TBase64Policy::Strict:
    return DecodeForms(Text, Out, Room, Codec, true);
  default:
    return DecodeForms(Text, Out, Room, Codec, false);
  }
}

} // namespace md5b64::internal
