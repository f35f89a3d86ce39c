// SPDX-License-Identifier: MIT
// Base64Stream: the streaming coders on the one Base64 core. The encoder codes whole groups
// through the core and lays out the lines itself, as the stream's text runs on across
// pieces. The decoder hands the core a stretch of the stream only where a cut cannot change
// the verdict: after whole groups of alphabet characters and, for strict forms with lines,
// at the start of a line; the rest waits for more text or for Finish.
#include "coders/Base64Stream.h"

#include "coders/internal/Base64Core.h"
#include "coders/internal/Base64Forms.h"

#include <algorithm>

namespace md5b64 {

namespace {

constexpr std::size_t GroupBytes = 3;
constexpr std::size_t GroupChars = 4;
// Bytes coded through the core at a time: the text of a piece is built in steps of this.
constexpr std::size_t EncodeStep = 3 * 1024;

void EncodeOneLine(const internal::TBase64Codec& Codec, const std::uint8_t* In, std::size_t Count,
                   char* Out, std::size_t Size) noexcept {
  internal::Base64EncodeCore(Codec, In, Count, Out, Size);
}

} // namespace

void TBase64StreamEncoder::PutLine(std::string_view Text, std::string& Out) {
  const std::size_t Line = FForm.LineLength;
  if (Line == 0) {
    Out.append(Text);
    return;
  }
  while (!Text.empty()) {
    if (FColumn == Line) {
      Out.append("\r\n");
      FColumn = 0;
    }
    const std::size_t Take = std::min(Line - FColumn, Text.size());
    Out.append(Text.substr(0, Take));
    FColumn += Take;
    Text.remove_prefix(Take);
  }
}

void TBase64StreamEncoder::Update(std::span<const std::uint8_t> Bytes, std::string& Out) {
  internal::TBase64Codec Codec = internal::CodecOf(FForm);
  Codec.LineLength = 0; // the lines run across pieces: PutLine lays them out
  std::array<char, EncodeStep / GroupBytes * GroupChars> Text;
  // Complete the held group first.
  if (FHeld != 0) {
    const std::size_t Take = std::min(GroupBytes - FHeld, Bytes.size());
    std::array<std::uint8_t, GroupBytes> Group{};
    std::copy_n(FHeldBytes.begin(), FHeld, Group.begin());
    std::copy_n(Bytes.begin(), Take, Group.begin() + static_cast<std::ptrdiff_t>(FHeld));
    Bytes = Bytes.subspan(Take);
    if (FHeld + Take < GroupBytes) {
      FHeld += Take;
      std::copy_n(Group.begin(), FHeld, FHeldBytes.begin());
      return;
    }
    FHeld = 0;
    EncodeOneLine(Codec, Group.data(), GroupBytes, Text.data(), GroupChars);
    PutLine(std::string_view(Text.data(), GroupChars), Out);
  }
  while (Bytes.size() >= GroupBytes) {
    const std::size_t Count = std::min(Bytes.size() / GroupBytes * GroupBytes, EncodeStep);
    const std::size_t Size = Count / GroupBytes * GroupChars;
    EncodeOneLine(Codec, Bytes.data(), Count, Text.data(), Size);
    PutLine(std::string_view(Text.data(), Size), Out);
    Bytes = Bytes.subspan(Count);
  }
  std::copy(Bytes.begin(), Bytes.end(), FHeldBytes.begin());
  FHeld = Bytes.size();
}

void TBase64StreamEncoder::Finish(std::string& Out) {
  internal::TBase64Codec Codec = internal::CodecOf(FForm);
  Codec.LineLength = 0;
  std::array<char, GroupChars> Text{};
  const std::size_t Size = internal::Base64EncodedSizeOrNone(FHeld, FForm.Padding, 0);
  EncodeOneLine(Codec, FHeldBytes.data(), FHeld, Text.data(), Size);
  PutLine(std::string_view(Text.data(), Size), Out);
  Reset();
}

TBase64StreamDecoder::TCut TBase64StreamDecoder::FindCut() const noexcept {
  const internal::TBase64Codec Codec = internal::CodecOf(FForm);
  const auto InAlphabet = [&Codec](char C) noexcept {
    const auto Code = static_cast<unsigned char>(C);
    return Code - 1U < 127U && Codec.Reverse[Code - 1U] < 64;
  };
  TCut Cut;
  std::size_t Chars = 0; // alphabet characters seen
  if (FStrictness == TBase64Strictness::Forgiving) {
    const auto IsSpace = [](char C) noexcept {
      return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f';
    };
    for (std::size_t At = 0; At < FHeld.size(); ++At) {
      if (InAlphabet(FHeld[At])) {
        if (++Chars % GroupChars == 0)
          Cut = TCut{At + 1, At + 1};
      } else if (!IsSpace(FHeld[At])) {
        break;
      }
    }
    return Cut;
  }
  const std::size_t Line = FForm.LineLength;
  std::size_t Column = 0;
  for (std::size_t At = 0; At < FHeld.size(); ++At) {
    if (Line != 0 && Column == Line) {
      // Here the form puts a break; a cut after it needs text after it too, so that the
      // break is not the stream's last.
      if (FHeld.size() - At < 3 || FHeld[At] != '\r' || FHeld[At + 1] != '\n')
        break;
      if (Chars % GroupChars == 0)
        Cut = TCut{At, At + 2};
      At += 1;
      Column = 0;
      continue;
    }
    if (!InAlphabet(FHeld[At]))
      break;
    ++Chars;
    ++Column;
    if (Line == 0 && Chars % GroupChars == 0)
      Cut = TCut{At + 1, At + 1};
  }
  return Cut;
}

void TBase64StreamDecoder::Decode(std::string_view Text, std::string& Out) const {
  const std::size_t Start = Out.size();
  Out.resize(Start + Base64DecodedMaxSize(Text.size()));
  TCodingResult Result = internal::Base64DecodeCore(
      Text, reinterpret_cast<std::uint8_t*>(Out.data() + Start), Out.size() - Start,
      internal::CodecOf(FForm), internal::PolicyOf(FStrictness));
  if (!Result) {
    Out.resize(Start);
    Result.Position += FOffset;
    RaiseCodingError(Result, "Base64");
  }
  Out.resize(Start + Result.Size);
}

void TBase64StreamDecoder::RaiseSettledFault() const {
  std::string Scratch(Base64DecodedMaxSize(FHeld.size()), '\0');
  TCodingResult Result = internal::Base64DecodeCore(
      FHeld, reinterpret_cast<std::uint8_t*>(Scratch.data()), Scratch.size(),
      internal::CodecOf(FForm), internal::PolicyOf(FStrictness));
  // The core reads left to right and stops at the first fault, looking at most two
  // characters past it; only the faults at the text's end (a group cut short, spare bits) and
  // a line break near it may still change with what follows.
  const bool Settled =
      Result.Error == TCodingError::InvalidCharacter ||
      Result.Error == TCodingError::MisplacedPad ||
      (Result.Error == TCodingError::MisplacedLineBreak && Result.Position + 2 < FHeld.size());
  if (!Settled)
    return;
  Result.Position += FOffset;
  RaiseCodingError(Result, "Base64");
}

void TBase64StreamDecoder::Update(std::string_view Text, std::string& Out) {
  FHeld.append(Text);
  const TCut Cut = FindCut();
  if (Cut.Consume != 0) {
    Decode(std::string_view(FHeld).substr(0, Cut.Decode), Out);
    FHeld.erase(0, Cut.Consume);
    FOffset += Cut.Consume;
    FLookedAt = 0;
  }
  // More than good text is held only past a character that stalls the cut: held text beyond
  // two lines (two groups for forms without lines) is looked at, and again each time it
  // doubles, so that the looking costs no more than the holding.
  const std::size_t Usual = 2 * std::max(FForm.LineLength + 2, GroupChars);
  if (FHeld.size() > Usual && FHeld.size() >= 2 * FLookedAt) {
    FLookedAt = FHeld.size();
    RaiseSettledFault();
  }
}

void TBase64StreamDecoder::Finish(std::string& Out) {
  Decode(FHeld, Out);
  Reset();
}

} // namespace md5b64
