// SPDX-License-Identifier: MIT
#include "coders/IdCoder3to4.h"

#include "coders/internal/Base64Core.h"
#include "coders/internal/Decode4to3.h"
#include "platform/IdGlobal.h"
#include "platform/ResStrings.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace md5b64 {

// The classic reverse table is the core's.
static_assert(std::is_same_v<TIdDecodeTable, internal::TBase64ReverseTable>);
static_assert(TIdDecoder4to3::NotInAlphabet == internal::Base64NotInAlphabet);

namespace {

// Three bytes of data encode to four characters; a table of 64 or more characters holds
// every 6-bit index, so only a shorter one needs the per-look-up check.
constexpr std::size_t FullTableSize = 64;

char LookUp(const std::string& Table, unsigned Index) {
  if (Index >= Table.size())
    throw ERangeError();
  return Table[Index];
}

void EncodeGroupInto(const std::string& Table, std::uint8_t B1, std::uint8_t B2, std::uint8_t B3,
                     char* Out) {
  Out[0] = LookUp(Table, B1 >> 2);
  Out[1] = LookUp(Table, ((B1 & 3U) << 4) | (B2 >> 4));
  Out[2] = LookUp(Table, ((B2 & 15U) << 2) | (B3 >> 6));
  Out[3] = LookUp(Table, B3 & 63U);
}

// The classic door's view of a fault of the core: ERangeError for a character without an
// entry in a reverse table (code 0 or above 127) and for a short last group, EIdException
// with the resource messages and 1-based positions for the others.
[[noreturn]] void RaiseClassic(const TCodingResult& Result, std::string_view Text) {
  if (Result.Error == TCodingError::InvalidCharacter) {
    const auto Code = static_cast<unsigned char>(Text[Result.Position]);
    if (Code == 0 || Code > std::tuple_size_v<TIdDecodeTable>)
      throw ERangeError();
    throw EIdException(FormatResString(
        TResString::DecodeBadChar, {std::to_string(Code), std::to_string(Result.Position + 1)}));
  }
  if (Result.Error == TCodingError::MisplacedPad)
    throw EIdException(
        FormatResString(TResString::DecodeBadPad, {std::to_string(Result.Position + 1)}));
  throw ERangeError();
}

internal::TBase64Codec ClassicCodec(const TIdDecodeTable& Table, char Fill, bool Bulk) noexcept {
  internal::TBase64Codec Codec;
  Codec.Reverse = Table.data();
  Codec.Pad = Fill;
  Codec.Bulk = Bulk;
  return Codec;
}

// The bytes one encoding call takes: Limit, or fewer when fewer lie between Position and
// Size. Raises ERangeError when the stream stands past its end or holds more than one
// signed 32-bit count.
std::int32_t BytesToEncode(std::int64_t Size, std::int64_t Position, std::int32_t Limit) {
  const std::int64_t Available = Size - Position;
  if (Available < 0 || Available > std::numeric_limits<std::int32_t>::max())
    throw ERangeError();
  return std::min(Limit, static_cast<std::int32_t>(Available));
}

} // namespace

std::size_t internal::DecodeAllGroups(const TIdDecodeTable& Table, char Fill, std::string_view In,
                                      std::uint8_t* Out, bool Bulk) {
  const TCodingResult Result =
      Base64DecodeClassic(In, Out, In.size() / 4 * 3, ClassicCodec(Table, Fill, Bulk));
  if (!Result)
    RaiseClassic(Result, In);
  return Result.Size;
}

std::array<char, 4> TIdEncoder3to4::EncodeGroup(std::uint8_t B1, std::uint8_t B2,
                                                std::uint8_t B3) const {
  std::array<char, 4> Group;
  EncodeGroupInto(FCodingTable, B1, B2, B3, Group.data());
  return Group;
}

std::string TIdEncoder3to4::EncodeStream(TStream& Stream, std::int32_t Bytes) {
  if (Bytes != NoLimit && Bytes % 3 > 0)
    throw EIdException(LoadResString(TResString::UnevenEncode));
  if (Bytes < 0)
    throw ERangeError();

  // A view shows memory that nobody changes while we read it: the bytes are used where they
  // lie, and the position moves past them as the read would move it. Its size and position
  // are those of its own class, reached without virtual calls.
  auto* View = typeid(Stream) == typeid(TIdReadMemoryStream)
                   ? static_cast<TIdReadMemoryStream*>(&Stream)
                   : nullptr;
  const std::int64_t Size = View ? View->TCustomMemoryStream::Size() : Stream.Size();
  const std::int64_t Position =
      View ? View->TCustomMemoryStream::Seek(0, TSeekOrigin::soCurrent) : Stream.Position();
  const std::int32_t Count = BytesToEncode(Size, Position, Bytes);
  if (Count == 0)
    return {};
  // Before its start a view reads nothing: the read below reports that.
  if (View && Position >= 0) {
    View->TCustomMemoryStream::Seek(Count, TSeekOrigin::soCurrent);
    return EncodeBytes(static_cast<const unsigned char*>(View->Memory()) + Position,
                       static_cast<std::size_t>(Count));
  }
  std::string Read(static_cast<std::size_t>(Count), '\0');
  Stream.ReadBuffer(Read.data(), Count);
  return EncodeBytes(reinterpret_cast<const unsigned char*>(Read.data()), Read.size());
}

std::string TIdEncoder3to4::EncodeBytes(const unsigned char* In, std::size_t Size) const {
  std::string Result(4 * ((Size + 2) / 3), '\0');
  if (FCodingTable.size() >= FullTableSize) {
    internal::TBase64Codec Codec;
    Codec.Chars = FCodingTable.data();
    Codec.Pad = FFillChar;
    internal::Base64EncodeLine(Codec, In, Size, Result.data());
    return Result;
  }
  // A shorter table: every look-up checked.
  char* Out = Result.data();
  std::size_t I = 0;
  for (; Size - I >= 3; I += 3, Out += 4)
    EncodeGroupInto(FCodingTable, In[I], In[I + 1], In[I + 2], Out);
  internal::Base64EncodeFinal([this](unsigned Index) { return LookUp(FCodingTable, Index); },
                              In + I, Size - I, FFillChar, true, Out);
  return Result;
}

std::array<std::uint8_t, 3> TIdDecoder4to3::DecodeGroup(char C1, char C2, char C3, char C4) const {
  const char Group[4] = {C1, C2, C3, C4};
  const std::string_view Text(Group, 4);
  std::array<std::uint8_t, 3> Bytes;
  const TCodingResult Result = internal::Base64DecodeClassic(
      Text, Bytes.data(), Bytes.size(), ClassicCodec(FDecodeTable, FFillChar, false));
  if (!Result)
    RaiseClassic(Result, Text);
  return Bytes;
}

void TIdDecoder4to3::DecodeToStream(std::string_view In, TStream& Dest) {
  const std::size_t Groups = In.size() / 4;
  // The bytes go to the stream in one write, whose size is a signed 32-bit count.
  if (Groups > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / 3)
    throw ERangeError();
  std::string Bytes(3 * Groups, '\0');
  // Straight to the core: a call less for each digest decoded.
  const TCodingResult Result =
      internal::Base64DecodeClassic(In, reinterpret_cast<std::uint8_t*>(Bytes.data()), Bytes.size(),
                                    ClassicCodec(FDecodeTable, FFillChar, true));
  if (!Result)
    RaiseClassic(Result, In);
  Dest.WriteBuffer(Bytes.data(), static_cast<std::int32_t>(Result.Size));
}

void TIdDecoder4to3::BuildDecodeTable(std::string_view Alphabet, TIdDecodeTable& Table) {
  Table.fill(NotInAlphabet);
  for (std::size_t Position = 0; Position < Alphabet.size(); ++Position) {
    const auto Code = static_cast<unsigned char>(Alphabet[Position]);
    // An entry holds one byte, so only the first 256 positions fit.
    if (Code == 0 || Code > Table.size() || Position > 255)
      throw ERangeError();
    Table[Code - 1U] = static_cast<std::uint8_t>(Position);
  }
}

} // namespace md5b64
