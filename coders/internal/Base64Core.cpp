// SPDX-License-Identifier: MIT
// Base64Core: the one Base64 encoder and decoder, on the bulk group coders.
#include "coders/internal/Base64Core.h"

#include "coders/Base64.h"
#include "coders/internal/Base64Blocks.h"

#include <algorithm>
#include <cstring>

namespace md5b64::internal {

namespace {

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
    Base64EncodeLine(Codec, In, Left, Out);
    return;
  }
  // Lines of whole groups: every line but the last is coded where it goes, its break
  // included, in one call of the bulk coder; the last line as a short one-line text.
  if (Line % 4 == 0) {
    const std::size_t LineBytes = Line / 4 * 3, Lines = (Size - 1) / (Line + 2);
    EncodeLines(Codec.Chars, In, Lines, LineBytes, Out);
    Base64EncodeLine(Codec, In + Lines * LineBytes, Left - Lines * LineBytes,
                     Out + Lines * (Line + 2));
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
    const char* PieceEnd = Base64EncodeLine(Codec, In, Take, Piece);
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
      if (Layout == Base64MimeLineLength && BreakSize == 2)
        Lines = GatherLines<Base64MimeLineLength, 2>(In + Pos, Fit, Layout, Gathered);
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

} // namespace

TCodingResult Base64DecodeCore(std::string_view Text, std::uint8_t* Out, std::size_t Room,
                               const TBase64Codec& Codec, TBase64Policy Policy) noexcept {
  switch (Policy) {
  case TBase64Policy::Classic:
    return Base64DecodeClassic(Text, Out, Room, Codec);
  case TBase64Policy::Strict:
    return DecodeForms(Text, Out, Room, Codec, true);
  default:
    return DecodeForms(Text, Out, Room, Codec, false);
  }
}

} // namespace md5b64::internal
