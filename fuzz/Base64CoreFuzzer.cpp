// SPDX-License-Identifier: MIT
// The Base64 core under every policy, against the classic coder classes and against plain
// models: the classic one written here, group by group, and the forms' of Base64Reference.h.
// The classic policy runs with any alphabet and pad; the strict and forgiving ones with the
// two known alphabets, every padding and line length.
#include "Base64Reference.h"
#include "FuzzCheck.h"
#include "coders/Base64.h"
#include "coders/Base64Stream.h"
#include "coders/IdCoderMIME.h"
#include "coders/IdErrors.h"
#include "coders/internal/Base64Core.h"
#include "platform/SysUtils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace md5b64;
using namespace md5b64::fuzz;
using internal::TBase64Codec;
using internal::TBase64Policy;

class TAnyTableEncoder : public TIdEncoder3to4 {
public:
  TAnyTableEncoder(std::string Table, char Pad) {
    FCodingTable = std::move(Table);
    FFillChar = Pad;
  }
};

class TAnyTableDecoder : public TIdDecoder4to3 {
public:
  TAnyTableDecoder(std::string_view Alphabet, char Pad) {
    BuildDecodeTable(Alphabet, FDecodeTable);
    FFillChar = Pad;
  }
};

// What a decoding gives: bytes, or the kind of the first fault and its 0-based position.
struct TDecoded {
  TCodingError Error = TCodingError::None;
  std::size_t Position = 0;
  std::string Bytes;
};

// Classic decoding, one group of four characters after the other: a short last group is
// truncated; codes must lie from 1 to 127; a pad in the fourth place, or in the third and
// fourth, ends the bytes of its group, and one in the third place alone is misplaced; any
// other character must have an entry, whose value goes in as it is.
TDecoded ClassicModel(std::string_view Text, const TIdDecodeTable& Table, char Pad) {
  TDecoded Result;
  const auto Fault = [](TCodingError Kind, std::size_t At) { return TDecoded{Kind, At, {}}; };
  for (std::size_t At = 0; At < Text.size(); At += 4) {
    if (Text.size() - At < 4)
      return Fault(TCodingError::Truncated, Text.size());
    std::uint32_t Values[4] = {};
    std::size_t Carried = 3;
    for (std::size_t K = 0; K < 4 && Carried == 3; ++K) {
      const auto Code = static_cast<unsigned char>(Text[At + K]);
      if (Code == 0 || Code > 127)
        return Fault(TCodingError::InvalidCharacter, At + K);
      if (K == 2 && Text[At + K] == Pad) {
        const auto Next = static_cast<unsigned char>(Text[At + 3]);
        if (Next == 0 || Next > 127)
          return Fault(TCodingError::InvalidCharacter, At + 3);
        if (Text[At + 3] != Pad)
          return Fault(TCodingError::MisplacedPad, At + 2);
        Carried = 1;
      } else if (K == 3 && Text[At + K] == Pad) {
        Carried = 2;
      } else if (Table[Code - 1] == TIdDecoder4to3::NotInAlphabet) {
        return Fault(TCodingError::InvalidCharacter, At + K);
      } else {
        Values[K] = Table[Code - 1];
      }
    }
    const std::uint32_t Group = Values[0] << 18 | Values[1] << 12 | Values[2] << 6 | Values[3];
    const char Three[3] = {static_cast<char>(Group >> 16), static_cast<char>(Group >> 8),
                           static_cast<char>(Group)};
    Result.Bytes.append(Three, Carried);
  }
  return Result;
}

TDecoded CoreDecode(std::string_view Text, const TBase64Codec& Codec, TBase64Policy Policy,
                    std::size_t Room) {
  const TExactBytes Exact(Text);
  std::unique_ptr<std::uint8_t[]> Out(new std::uint8_t[Room + 1]);
  const TCodingResult Result =
      internal::Base64DecodeCore(Exact.View(), Out.get(), Room, Codec, Policy);
  if (!Result)
    return TDecoded{Result.Error, Result.Position, {}};
  MD5B64_FUZZ_CHECK(Result.Size <= Room);
  return TDecoded{TCodingError::None, 0,
                  std::string(reinterpret_cast<const char*>(Out.get()), Result.Size)};
}

bool Same(const TDecoded& A, const TDecoded& B) {
  return A.Error == B.Error && A.Position == B.Position && A.Bytes == B.Bytes;
}

// What the classic class did with a text: its bytes, or the error it raised.
struct TByClass {
  enum TRaised { Nothing, Range, Other } Raised = Nothing;
  std::string Bytes;
  std::string Message;
};

TByClass ClassDecode(TIdDecoder4to3& Decoder, std::string_view Text) {
  try {
    return TByClass{TByClass::Nothing, Decoder.DecodeText(Text), {}};
  } catch (const ERangeError& E) {
    return TByClass{TByClass::Range, {}, E.Message()};
  } catch (const EIdException& E) {
    return TByClass{TByClass::Other, {}, E.Message()};
  }
}

void CheckClassic(std::string_view Alphabet, char Pad, std::string_view Text) {
  TAnyTableDecoder Decoder(Alphabet, Pad);
  const TDecoded Expected = ClassicModel(Text, Decoder.DecodeTable(), Pad);
  TBase64Codec Codec;
  Codec.Reverse = Decoder.DecodeTable().data();
  Codec.Pad = Pad;
  const std::size_t Room = Text.size() / 4 * 3;
  MD5B64_FUZZ_CHECK(Same(CoreDecode(Text, Codec, TBase64Policy::Classic, Room), Expected));
  Codec.Bulk = false;
  MD5B64_FUZZ_CHECK(Same(CoreDecode(Text, Codec, TBase64Policy::Classic, Room), Expected));

  // The class raises ERangeError for a short group and a code without an entry, and the
  // resource messages, with 1-based positions, for the rest.
  const TByClass Got = ClassDecode(Decoder, Text);
  if (Expected.Error == TCodingError::None) {
    MD5B64_FUZZ_CHECK(Got.Raised == TByClass::Nothing && Got.Bytes == Expected.Bytes);
    return;
  }
  const unsigned Code =
      Expected.Position < Text.size() ? static_cast<unsigned char>(Text[Expected.Position]) : 0U;
  if (Expected.Error == TCodingError::Truncated || Code == 0 || Code > 127) {
    MD5B64_FUZZ_CHECK(Got.Raised == TByClass::Range && Got.Message == "Range check error");
  } else if (Expected.Error == TCodingError::MisplacedPad) {
    MD5B64_FUZZ_CHECK(Got.Raised == TByClass::Other &&
                      Got.Message == "Pad character at position " +
                                         std::to_string(Expected.Position + 1) +
                                         " is not followed by another pad.");
  } else {
    MD5B64_FUZZ_CHECK(Got.Raised == TByClass::Other &&
                      Got.Message == "Character with code " + std::to_string(Code) +
                                         " at position " + std::to_string(Expected.Position + 1) +
                                         " is not in the coding alphabet.");
  }
}

// Every 24 bits as four 6-bit values through Table, the last group padded with Pad.
std::string ClassicEncodeModel(std::string_view Bytes, std::string_view Table, char Pad) {
  std::string Text;
  for (std::size_t At = 0; At < Bytes.size(); At += 3) {
    const std::size_t Have = std::min<std::size_t>(3, Bytes.size() - At);
    std::uint32_t Group = 0;
    for (std::size_t K = 0; K < 3; ++K)
      Group = (Group << 8) | (K < Have ? static_cast<unsigned char>(Bytes[At + K]) : 0U);
    for (std::size_t K = 0; K < 4; ++K)
      Text.push_back(K <= Have ? Table[(Group >> (18 - 6 * K)) & 63U] : Pad);
  }
  return Text;
}

std::string CoreEncode(std::string_view Bytes, const TBase64Codec& Codec) {
  const TExactBytes Exact(Bytes);
  const std::size_t Size =
      internal::Base64EncodedSizeOrNone(Bytes.size(), Codec.Padding, Codec.LineLength);
  std::string Text(Size, '\0');
  internal::Base64EncodeCore(Codec, reinterpret_cast<const unsigned char*>(Exact.View().data()),
                             Bytes.size(), Text.data(), Size);
  return Text;
}

void CheckClassicEncode(const std::string& Table, char Pad, std::string_view Bytes) {
  TBase64Codec Codec;
  Codec.Chars = Table.data();
  Codec.Pad = Pad;
  const std::string Expected = ClassicEncodeModel(Bytes, Table, Pad);
  MD5B64_FUZZ_CHECK(CoreEncode(Bytes, Codec) == Expected);
  TAnyTableEncoder Encoder(Table, Pad);
  MD5B64_FUZZ_CHECK(Encoder.EncodeText(Bytes) == Expected);
}

// Piece lengths from 0 to 64, drawn from Seed: the cuts the streaming coders are fed at.
class TPieces {
public:
  explicit TPieces(std::uint32_t Seed) : FState(Seed) {}
  std::size_t Next() {
    FState = FState * 1664525U + 1013904223U;
    return (FState >> 16) % 65U;
  }

private:
  std::uint32_t FState;
};

template <class TFeed> void FeedInPieces(std::string_view Data, std::uint32_t Seed, TFeed&& Feed) {
  TPieces Pieces(Seed);
  while (!Data.empty()) {
    const std::size_t Take = std::min(Pieces.Next(), Data.size());
    Feed(Data.substr(0, Take));
    Data.remove_prefix(Take);
  }
}

// The streaming coders, fed in pieces, say what the one-call functions say of the whole.
void CheckStreams(const TBase64Options& Form, std::uint32_t Seed, std::string_view Text,
                  std::string_view Encoded) {
  TBase64StreamEncoder Encoder(Form);
  std::string Streamed;
  FeedInPieces(Text, Seed, [&](std::string_view Piece) { Encoder.Update(Piece, Streamed); });
  Encoder.Finish(Streamed);
  MD5B64_FUZZ_CHECK(Streamed == Encoded);

  for (const TBase64Strictness Strictness :
       {TBase64Strictness::Strict, TBase64Strictness::Forgiving}) {
    TBytes Whole;
    const TCodingResult ByDoor = TryBase64Decode(Text, Whole, Form, Strictness);
    TBase64StreamDecoder Decoder(Form, Strictness);
    std::string Bytes;
    try {
      FeedInPieces(Text, Seed ^ 0x5a5a5a5aU,
                   [&](std::string_view Piece) { Decoder.Update(Piece, Bytes); });
      Decoder.Finish(Bytes);
      MD5B64_FUZZ_CHECK(ByDoor.Ok() && Bytes == std::string(Whole.begin(), Whole.end()));
    } catch (const EIdCodingError& Error) {
      MD5B64_FUZZ_CHECK(!ByDoor.Ok() && Error.Kind() == ByDoor.Error &&
                        Error.Position() == ByDoor.Position);
    }
  }
}

void CheckForms(const TBase64Options& Form, std::size_t Room, std::string_view Text) {
  const bool Url = Form.Alphabet == TBase64Alphabet::Url;
  TBase64Codec Codec;
  Codec.Chars = Url ? Base64UrlChars.data() : Base64StandardChars.data();
  Codec.Reverse = Url ? internal::Base64UrlReverse.data() : internal::Base64StandardReverse.data();
  Codec.Pairs = Url ? &internal::Base64UrlPairs : &internal::Base64StandardPairs;
  Codec.Padding = Form.Padding;
  Codec.LineLength = Form.LineLength;

  // Encoding: the bytes of the text, as the model writes them; the classic class where the
  // form is its own.
  const TBytes Bytes(Text.begin(), Text.end());
  const std::string Encoded = CoreEncode(Text, Codec);
  MD5B64_FUZZ_CHECK(Encoded == ReferenceEncode(Bytes, Form));
  if (!Url && Form.Padding && Form.LineLength == 0)
    MD5B64_FUZZ_CHECK(TIdEncoderMIME().EncodeText(Text) == Encoded);

  TIdDecoderMIME Classic;
  const TByClass ByClass = ClassDecode(Classic, Text);
  for (const TBase64Policy Policy : {TBase64Policy::Strict, TBase64Policy::Forgiving}) {
    const bool Strict = Policy == TBase64Policy::Strict;
    const std::optional<TBytes> Expected =
        Strict ? ReferenceStrict(Text, Form) : ReferenceForgiving(Text, Form.Alphabet);
    const TDecoded Got = CoreDecode(Text, Codec, Policy, Room);
    if (!Expected) {
      MD5B64_FUZZ_CHECK(Got.Error != TCodingError::None &&
                        Got.Error != TCodingError::BufferTooSmall && Got.Position <= Text.size());
    } else if (Room < Expected->size()) {
      MD5B64_FUZZ_CHECK(Got.Error == TCodingError::BufferTooSmall &&
                        Got.Position == Expected->size());
    } else {
      MD5B64_FUZZ_CHECK(Got.Error == TCodingError::None &&
                        Got.Bytes == std::string(Expected->begin(), Expected->end()));
    }
    // The one-call door says what the core says.
    TBytes Door;
    const TCodingResult ByDoor = TryBase64Decode(
        Text, Door, Form, Strict ? TBase64Strictness::Strict : TBase64Strictness::Forgiving);
    MD5B64_FUZZ_CHECK(ByDoor.Ok() == Expected.has_value());
    if (!ByDoor)
      MD5B64_FUZZ_CHECK(ByDoor.Error == Got.Error && ByDoor.Position == Got.Position);

    // Where the doors meet: a text the strict policy takes in the classic form, the classic
    // class takes too; one the classic class takes with pads in its last group only, the
    // forgiving policy takes too; and with the same bytes.
    if (Url || !Expected)
      continue;
    const std::string ExpectedBytes(Expected->begin(), Expected->end());
    if (Strict && Form.Padding && Form.LineLength == 0)
      MD5B64_FUZZ_CHECK(ByClass.Raised == TByClass::Nothing && ByClass.Bytes == ExpectedBytes);
  }
  const std::size_t FirstPad = Text.find('=');
  const bool PadsLast = FirstPad == std::string_view::npos || FirstPad + 2 >= Text.size();
  if (!Url && ByClass.Raised == TByClass::Nothing && PadsLast) {
    const std::optional<TBytes> Forgiving = ReferenceForgiving(Text, TBase64Alphabet::Standard);
    MD5B64_FUZZ_CHECK(Forgiving &&
                      std::string(Forgiving->begin(), Forgiving->end()) == ByClass.Bytes);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const bool Started = [] {
    InitializeIdCoderMIME();
    return true;
  }();
  static_cast<void>(Started);
  FuzzedDataProvider Provider(Data, Size);
  if (Provider.ConsumeBool()) {
    // Classic: an alphabet of any characters, the known one or a pad of any code.
    std::string Alphabet = Provider.ConsumeBool() ? std::string(Base64StandardChars)
                                                  : Provider.ConsumeRandomLengthString(100);
    // Only the codes 1 to 127 have entries in a reverse table.
    for (char& C : Alphabet)
      C = static_cast<char>(static_cast<unsigned char>(C) % 127U + 1U);
    const char Pad = Provider.ConsumeBool() ? '=' : Provider.ConsumeIntegral<char>();
    const std::string Text = Provider.ConsumeRemainingBytesAsString();
    CheckClassic(Alphabet, Pad, Text);
    if (Alphabet.size() >= 64)
      CheckClassicEncode(Alphabet, Pad, Text);
    return 0;
  }
  const TBase64Options Form = ConsumeBase64Options(Provider);
  const auto Room = Provider.ConsumeIntegralInRange<std::size_t>(0, 4096);
  const auto Seed = Provider.ConsumeIntegral<std::uint32_t>();
  const std::string Text = Provider.ConsumeRemainingBytesAsString();
  CheckForms(Form, Room, Text);
  CheckStreams(Form, Seed, Text, Base64Encode(Text, Form));
  return 0;
}
