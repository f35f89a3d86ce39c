// SPDX-License-Identifier: MIT
// One Base64 kernel path, forced, against the plain one on any bytes: encoding with tables of
// every kind and decoding texts of alphabet characters with faults anywhere, through a table
// of a known alphabet or one drawn from the input; and encoding in lines with their breaks.
// Both must give the same characters, stop before the same group with the same bytes, and
// write nothing past the room they were given.
// The build compiles this file once per path, naming it in MD5B64_FUZZ_BASE64_PATH.
#include "FuzzCheck.h"
#include "coders/IdCoder3to4.h"
#include "coders/IdCoderMIME.h"
#include "coders/internal/Base64Blocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

using namespace md5b64;

namespace {

constexpr auto Path = static_cast<internal::TKernelPath>(MD5B64_FUZZ_BASE64_PATH);

constexpr std::string_view UrlChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Reads the input front to back; past its end, every read gives 0.
class TReader {
public:
  TReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
  std::uint8_t Byte() noexcept { return FAt < FSize ? FData[FAt++] : 0; }
  std::string Rest() {
    std::string Bytes(reinterpret_cast<const char*>(FData) + FAt, FSize - std::min(FAt, FSize));
    FAt = FSize;
    return Bytes;
  }

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FAt = 0;
};

// 64 table characters: the known alphabets, either with its last two changed or one of its
// first 62, or 64 bytes of the input.
std::string EncodingTable(TReader& Reader) {
  std::string Table(MimeAlphabetChars);
  switch (Reader.Byte() % 5) {
  case 1:
    Table = UrlChars;
    break;
  case 2:
    Table[62] = static_cast<char>(Reader.Byte());
    Table[63] = static_cast<char>(Reader.Byte());
    break;
  case 3:
    Table[Reader.Byte() % 62] = static_cast<char>(Reader.Byte());
    break;
  case 4:
    for (char& C : Table)
      C = static_cast<char>(Reader.Byte());
    break;
  default:
    break;
  }
  return Table;
}

// An alphabet for a reverse table: a known one, the standard one in another order, or 64
// codes of 1 to 127 drawn from the input, some perhaps longer than 64 characters.
std::string DecodingAlphabet(TReader& Reader) {
  switch (Reader.Byte() % 4) {
  case 1:
    return std::string(UrlChars);
  case 2: {
    std::string Chars(MimeAlphabetChars);
    for (std::size_t I = 0; I < Chars.size(); ++I)
      std::swap(Chars[I], Chars[I + Reader.Byte() % (Chars.size() - I)]);
    return Chars;
  }
  case 3: {
    std::string Codes;
    for (int Code = 1; Code <= 127; ++Code)
      Codes.push_back(static_cast<char>(Code));
    const std::size_t Size = 64 + Reader.Byte() % 8;
    for (std::size_t I = 0; I < Size; ++I)
      std::swap(Codes[I], Codes[I + Reader.Byte() % (Codes.size() - I)]);
    return Codes.substr(0, Size);
  }
  default:
    return std::string(MimeAlphabetChars);
  }
}

void CheckEncoding(const std::string& Table, std::string_view Bytes) {
  const fuzz::TExactBytes Exact(Bytes);
  const auto* In = reinterpret_cast<const unsigned char*>(Exact.View().data());
  const std::size_t Length = Bytes.size() / 3 * 4;
  std::string Fast(Length + 16, '#'), Plain(Length + 16, '#');
  internal::EncodeGroups(Table.data(), In, Bytes.size(), Fast.data());
  internal::EncodeGroupsPortable(Table.data(), In, Bytes.size(), Plain.data());
  MD5B64_FUZZ_CHECK(Fast == Plain);
  MD5B64_FUZZ_CHECK(Fast.substr(Length) == std::string(16, '#'));
}

// Whole lines of LineBytes bytes, each with CR LF, against the plain path: the same text and
// nothing past it.
void CheckLines(const std::string& Table, std::string_view Bytes, std::size_t LineBytes) {
  const std::size_t Lines = Bytes.size() / LineBytes;
  const fuzz::TExactBytes Exact(Bytes.substr(0, Lines * LineBytes));
  const auto* In = reinterpret_cast<const unsigned char*>(Exact.View().data());
  const std::size_t Length = Lines * (LineBytes / 3 * 4 + 2);
  std::string Fast(Length + 16, '#'), Plain(Length + 16, '#');
  internal::EncodeLines(Table.data(), In, Lines, LineBytes, Fast.data());
  internal::EncodeLinesPortable(Table.data(), In, Lines, LineBytes, Plain.data());
  MD5B64_FUZZ_CHECK(Fast == Plain);
  MD5B64_FUZZ_CHECK(Fast.substr(Length) == std::string(16, '#'));
}

// Each input byte picks an alphabet character, unless Faults says it stays as it is.
std::string DecodingText(std::string_view Alphabet, std::string_view Bytes, std::uint8_t Faults) {
  std::string Text(Bytes);
  for (char& C : Text) {
    const auto Byte = static_cast<unsigned char>(C);
    if (Faults == 0 || Byte % Faults != 0)
      C = Alphabet[Byte % 64];
  }
  return Text;
}

void CheckDecoding(std::string_view Alphabet, const std::string& Text) {
  TIdDecodeTable Table;
  TIdDecoder4to3::BuildDecodeTable(Alphabet, Table);
  const fuzz::TExactBytes Exact(Text);
  const std::size_t Room = Text.size() / 4 * 3;
  std::string Fast(Room + 64, '#'), Plain(Room + 64, '#');
  const std::size_t FastDone = internal::DecodeGroups(
      Table.data(), Exact.View().data(), Text.size(), reinterpret_cast<std::uint8_t*>(Fast.data()));
  const std::size_t PlainDone =
      internal::DecodeGroupsPortable(Table.data(), Exact.View().data(), Text.size(),
                                     reinterpret_cast<std::uint8_t*>(Plain.data()));
  MD5B64_FUZZ_CHECK(FastDone == PlainDone);
  MD5B64_FUZZ_CHECK(Fast.substr(0, FastDone / 4 * 3) == Plain.substr(0, PlainDone / 4 * 3));
  MD5B64_FUZZ_CHECK(Fast.substr(Room) == std::string(64, '#'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TReader Reader(Data, Size);
  const std::string Table = EncodingTable(Reader);
  const std::string Alphabet = DecodingAlphabet(Reader);
  const std::uint8_t Faults = Reader.Byte();
  const std::string Bytes = Reader.Rest();
  CheckEncoding(Table, Bytes);
  // The fault byte also picks a line size, 3 to 192 bytes.
  CheckLines(Table, Bytes, 3 * (1 + Faults % 64U));
  CheckDecoding(Alphabet, DecodingText(Alphabet, Bytes, Faults));
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!internal::SetKernelPath(internal::TKernelFamily::Base64, Path))
    std::fprintf(stderr, "This processor lacks the path of this fuzzer: the default path runs.\n");
  return 0;
}
