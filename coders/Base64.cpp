// SPDX-License-Identifier: MIT
// Base64: one encoder and one decoder for every form, on the bulk group coders.
#include "coders/Base64.h"

#include "coders/internal/Base64Blocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace md5b64 {

namespace {

constexpr std::string_view StandardChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view UrlChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::uint8_t NotInAlphabet = 255;

// The reverse table in the bulk decoder's layout: entry code - 1 for the codes 1 to 127.
// The pad has no entry, so the bulk decoder stops before a padded group.
using TReverseTable = std::array<std::uint8_t, 127>;

constexpr TReverseTable MakeReverseTable(std::string_view Chars) {
  TReverseTable Table{};
  for (auto& Entry : Table)
    Entry = NotInAlphabet;
  for (std::size_t Value = 0; Value < Chars.size(); ++Value)
    Table[static_cast<unsigned char>(Chars[Value]) - 1U] = static_cast<std::uint8_t>(Value);
  return Table;
}

constexpr TReverseTable StandardReverse = MakeReverseTable(StandardChars);
constexpr TReverseTable UrlReverse = MakeReverseTable(UrlChars);

const TReverseTable& ReverseTableOf(TBase64Alphabet Alphabet) noexcept {
  return Alphabet == TBase64Alphabet::Url ? UrlReverse : StandardReverse;
}

constexpr std::size_t NoSize = std::numeric_limits<std::size_t>::max();

// The characters ByteCount bytes take in Form, or NoSize when that does not fit.
std::size_t EncodedSizeOrNone(std::size_t ByteCount, const TBase64Options& Form) noexcept {
  const std::size_t Groups = ByteCount / 3, Rest = ByteCount % 3;
  if (Groups > NoSize / 4)
    return NoSize;
  std::size_t Chars = 4 * Groups;
  const std::size_t Tail = Rest == 0 ? 0 : Form.Padding ? 4 : Rest + 1;
  if (Tail > NoSize - Chars)
    return NoSize;
  Chars += Tail;
  if (Form.LineLength == 0 || Chars == 0)
    return Chars;
  const std::size_t Breaks = (Chars - 1) / Form.LineLength;
  if (Breaks > (NoSize - Chars) / 2)
    return NoSize;
  return Chars + 2 * Breaks;
}

// The two characters of every 12-bit value: two look-ups for a group instead of four.
using TPairTable = std::array<std::array<char, 2>, 4096>;

constexpr TPairTable MakePairTable(std::string_view Chars) {
  TPairTable Table{};
  for (std::size_t Value = 0; Value < Table.size(); ++Value)
    Table[Value] = {Chars[Value >> 6], Chars[Value & 63U]};
  return Table;
}

constexpr TPairTable StandardPairs = MakePairTable(StandardChars);
constexpr TPairTable UrlPairs = MakePairTable(UrlChars);

// Below this many bytes the groups are coded here, without the vector coder.
constexpr std::size_t ShortBytes = 48;

const TPairTable& PairsOf(TBase64Alphabet Alphabet) noexcept {
  return Alphabet == TBase64Alphabet::Url ? UrlPairs : StandardPairs;
}

// The characters of Count bytes on one line.
constexpr std::size_t LineSize(std::size_t Count, bool Padding) noexcept {
  const std::size_t Rest = Count % 3;
  return Count / 3 * 4 + (Rest == 0 ? 0 : Padding ? 4 : Rest + 1);
}

void PutPair(const TPairTable& Pairs, std::uint64_t Twelve, char* Out) noexcept {
  std::memcpy(Out, Pairs[Twelve & 4095U].data(), 2);
}

// RFC 4648, section 4: the final quantum of one or two bytes is padded to four characters.
// Rest is the number of bytes after the last whole group, at In.
inline char* EncodeFinal(const char* Table, const unsigned char* In, std::size_t Rest, bool Padding,
                         char* Out) noexcept {
  if (Rest == 1) {
    const unsigned B0 = In[0];
    Out[0] = Table[B0 >> 2];
    Out[1] = Table[(B0 & 3U) << 4];
    if (!Padding)
      return Out + 2;
    Out[2] = '=';
    Out[3] = '=';
    return Out + 4;
  }
  if (Rest == 2) {
    const unsigned B0 = In[0], B1 = In[1];
    Out[0] = Table[B0 >> 2];
    Out[1] = Table[((B0 & 3U) << 4) | (B1 >> 4)];
    Out[2] = Table[(B1 & 15U) << 2];
    if (!Padding)
      return Out + 3;
    Out[3] = '=';
    return Out + 4;
  }
  return Out;
}

// The Count / 3 whole groups of a digest or a key, shorter than ShortBytes: the vector
// coder's set-up would cost more than it saves. Two groups come from one load of eight bytes
// while eight remain, and each group is two look-ups of 12 bits.
inline void EncodeShort(const TPairTable& Pairs, const unsigned char* In, std::size_t Count,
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
inline char* EncodeLine(TBase64Alphabet Alphabet, const unsigned char* In, std::size_t Count,
                        bool Padding, char* Out) noexcept {
  const char* Table = Base64AlphabetChars(Alphabet).data();
  const std::size_t Groups = Count / 3;
  if (Count >= ShortBytes)
    internal::EncodeGroups(Table, In, Count, Out);
  else
    EncodeShort(PairsOf(Alphabet), In, Count, Out);
  return EncodeFinal(Table, In + 3 * Groups, Count - 3 * Groups, Padding, Out + 4 * Groups);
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

// Encodes into Out, which has room for exactly Size characters (from EncodedSizeOrNone).
void EncodeAll(std::span<const std::uint8_t> Bytes, const TBase64Options& Form, char* Out,
               std::size_t Size) noexcept {
  const std::size_t Line = Form.LineLength;
  const unsigned char* In = Bytes.data();
  std::size_t Left = Bytes.size();
  if (Line == 0 || Size <= Line) {
    EncodeLine(Form.Alphabet, In, Left, Form.Padding, Out);
    return;
  }
  // Lines of whole groups: every line but the last is coded where it goes, its break
  // included, in one call of the bulk coder; the last line as a short one-line text.
  if (Line % 4 == 0) {
    const std::size_t LineBytes = Line / 4 * 3, Lines = (Size - 1) / (Line + 2);
    internal::EncodeLines(Base64AlphabetChars(Form.Alphabet).data(), In, Lines, LineBytes, Out);
    EncodeLine(Form.Alphabet, In + Lines * LineBytes, Left - Lines * LineBytes, Form.Padding,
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
    const char* PieceEnd = EncodeLine(Form.Alphabet, In, Take, Form.Padding, Piece);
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
TCodingResult DecodeAll(std::string_view Text, std::uint8_t* Out, std::size_t Room,
                        const TBase64Options& Form, TBase64Strictness Strictness) noexcept {
  const TReverseTable& Table = ReverseTableOf(Form.Alphabet);
  const bool Strict = Strictness == TBase64Strictness::Strict;
  const std::size_t Line = Strict ? Form.LineLength : 0;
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
  if (Strict && CanGather(Form.LineLength))
    Layout = Form.LineLength;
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
        const std::size_t Done =
            internal::DecodeGroups(Table.data(), Gathered, Lines * Layout, Out + Written);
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
        const std::size_t Done =
            internal::DecodeGroups(Table.data(), In + Pos, Limit, Out + Written);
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
    const std::uint8_t Value = C - 1U < 127U ? Table[C - 1U] : NotInAlphabet;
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
    } else if (C == '=') {
      if (Strict && !Form.Padding)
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
    if (Strict && Form.Padding && Pads == 0)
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

[[noreturn]] void Raise(const TCodingResult& Result) {
  std::string Message = CodingErrorName(Result.Error);
  if (Result.Error == TCodingError::BufferTooSmall)
    Message += " for Base64: " + std::to_string(Result.Position) + " needed";
  else
    Message += " at position " + std::to_string(Result.Position) + " of the Base64 text";
  Message[0] = static_cast<char>(Message[0] - 'a' + 'A');
  Message += '.';
  throw EIdCodingError(Result.Error, Result.Position, std::move(Message));
}

} // namespace

std::string_view Base64AlphabetChars(TBase64Alphabet Alphabet) noexcept {
  return Alphabet == TBase64Alphabet::Url ? UrlChars : StandardChars;
}

std::size_t Base64EncodedSize(std::size_t ByteCount, const TBase64Options& Form) {
  const std::size_t Size = EncodedSizeOrNone(ByteCount, Form);
  if (Size == NoSize)
    throw std::length_error("The Base64 form of the bytes does not fit in memory.");
  return Size;
}

std::string Base64Encode(std::span<const std::uint8_t> Bytes, const TBase64Options& Form) {
  const std::size_t Size = Base64EncodedSize(Bytes.size(), Form);
  std::string Text;
  // Every character is written by the encoder; C++23's resize_and_overwrite would spare the
  // zeros.
  Text.resize(Size);
  EncodeAll(Bytes, Form, Text.data(), Size);
  return Text;
}

std::string Base64Encode(std::string_view Text, const TBase64Options& Form) {
  return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()),
                      Form);
}

std::size_t Base64EncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out,
                             const TBase64Options& Form) {
  // One short line, as for a digest: straight to the coder.
  if (Form.LineLength == 0 && Bytes.size() < ShortBytes) {
    const std::size_t Size = LineSize(Bytes.size(), Form.Padding);
    if (Size > Out.size())
      Raise(TCodingResult{TCodingError::BufferTooSmall, Size, 0});
    const std::size_t Whole = Bytes.size() / 3 * 3;
    EncodeShort(PairsOf(Form.Alphabet), Bytes.data(), Bytes.size(), Out.data());
    EncodeFinal(Base64AlphabetChars(Form.Alphabet).data(), Bytes.data() + Whole,
                Bytes.size() - Whole, Form.Padding, Out.data() + Whole / 3 * 4);
    return Size;
  }
  const TCodingResult Result = TryBase64EncodeInto(Bytes, Out, Form);
  if (!Result)
    Raise(Result);
  return Result.Size;
}

TCodingResult TryBase64EncodeInto(std::span<const std::uint8_t> Bytes, std::span<char> Out,
                                  const TBase64Options& Form) noexcept {
  const std::size_t Size = EncodedSizeOrNone(Bytes.size(), Form);
  if (Size == NoSize || Size > Out.size())
    return TCodingResult{TCodingError::BufferTooSmall, Size, 0};
  EncodeAll(Bytes, Form, Out.data(), Size);
  return TCodingResult{TCodingError::None, 0, Size};
}

std::size_t Base64DecodedMaxSize(std::size_t TextSize) noexcept {
  // Two characters make one byte and three make two; one makes none.
  const std::size_t Rest = TextSize % 4;
  return TextSize / 4 * 3 + (Rest == 0 ? 0 : Rest - 1);
}

std::vector<std::uint8_t> Base64Decode(std::string_view Text, const TBase64Options& Form,
                                       TBase64Strictness Strictness) {
  std::vector<std::uint8_t> Bytes;
  const TCodingResult Result = TryBase64Decode(Text, Bytes, Form, Strictness);
  if (!Result)
    Raise(Result);
  return Bytes;
}

std::size_t Base64DecodeInto(std::string_view Text, std::span<std::uint8_t> Out,
                             const TBase64Options& Form, TBase64Strictness Strictness) {
  const TCodingResult Result = TryBase64DecodeInto(Text, Out, Form, Strictness);
  if (!Result)
    Raise(Result);
  return Result.Size;
}

TCodingResult TryBase64DecodeInto(std::string_view Text, std::span<std::uint8_t> Out,
                                  const TBase64Options& Form,
                                  TBase64Strictness Strictness) noexcept {
  return DecodeAll(Text, Out.data(), Out.size(), Form, Strictness);
}

TCodingResult TryBase64Decode(std::string_view Text, std::vector<std::uint8_t>& Out,
                              const TBase64Options& Form, TBase64Strictness Strictness) {
  Out.resize(Base64DecodedMaxSize(Text.size()));
  const TCodingResult Result = DecodeAll(Text, Out.data(), Out.size(), Form, Strictness);
  Out.resize(Result ? Result.Size : 0);
  return Result;
}

} // namespace md5b64
