// SPDX-License-Identifier: MIT
// Every Base64 form on arbitrary bytes and texts, against the plain formulations of
// Base64Reference.h.
#include "Base64Reference.h"
#include "FuzzCheck.h"
#include "coders/Base64.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace md5b64;
using namespace md5b64::fuzz;

// A fault must stand where its kind says: on a character that is not in the alphabet, on a
// pad or a character after the pads, at the end for a truncated text.
void CheckFault(std::string_view Text, const TCodingResult& Result, const TBase64Options& Form) {
  const std::string_view Chars = CharsOf(Form.Alphabet);
  switch (Result.Error) {
  case TCodingError::Truncated:
    MD5B64_FUZZ_CHECK(Result.Position == Text.size());
    break;
  case TCodingError::InvalidCharacter:
    MD5B64_FUZZ_CHECK(Result.Position < Text.size());
    MD5B64_FUZZ_CHECK(Chars.find(Text[Result.Position]) == std::string_view::npos &&
                      Text[Result.Position] != '=');
    break;
  case TCodingError::MisplacedPad:
    MD5B64_FUZZ_CHECK(Result.Position < Text.size());
    MD5B64_FUZZ_CHECK(Text[Result.Position] == '=' ||
                      Chars.find(Text[Result.Position]) != std::string_view::npos);
    break;
  case TCodingError::NonCanonical:
    MD5B64_FUZZ_CHECK(Result.Position < Text.size());
    MD5B64_FUZZ_CHECK(Chars.find(Text[Result.Position]) != std::string_view::npos);
    break;
  case TCodingError::MisplacedLineBreak:
    MD5B64_FUZZ_CHECK(Form.LineLength != 0 && Result.Position < Text.size());
    break;
  default:
    fuzz::Fail("an unexpected kind of fault", __FILE__, __LINE__);
  }
}

void CheckDecode(std::string_view Text, const TBase64Options& Form, TBase64Strictness Strictness,
                 std::size_t Room) {
  const fuzz::TExactBytes Exact(Text);
  const std::optional<TBytes> Expected = Strictness == TBase64Strictness::Strict
                                             ? ReferenceStrict(Text, Form)
                                             : ReferenceForgiving(Text, Form.Alphabet);
  TBytes Bytes;
  const TCodingResult Result = TryBase64Decode(Exact.View(), Bytes, Form, Strictness);
  MD5B64_FUZZ_CHECK(Result.Ok() == Expected.has_value());
  if (!Result) {
    MD5B64_FUZZ_CHECK(Bytes.empty());
    CheckFault(Text, Result, Form);
  } else {
    MD5B64_FUZZ_CHECK(Bytes == *Expected && Result.Size == Bytes.size());
    MD5B64_FUZZ_CHECK(Bytes.size() <= Base64DecodedMaxSize(Text.size()));
  }
  // Into a buffer of some size, exactly as large as it says it is.
  std::unique_ptr<std::uint8_t[]> Buffer(new std::uint8_t[Room + 1]);
  const TCodingResult Into =
      TryBase64DecodeInto(Exact.View(), {Buffer.get(), Room}, Form, Strictness);
  if (!Result) {
    MD5B64_FUZZ_CHECK(Into.Error == Result.Error && Into.Position == Result.Position);
  } else if (Room < Bytes.size()) {
    MD5B64_FUZZ_CHECK(Into.Error == TCodingError::BufferTooSmall && Into.Position == Bytes.size());
  } else {
    MD5B64_FUZZ_CHECK(Into.Ok() && Into.Size == Bytes.size());
    MD5B64_FUZZ_CHECK(std::equal(Bytes.begin(), Bytes.end(), Buffer.get()));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  FuzzedDataProvider Provider(Data, Size);
  const TBase64Options Form = ConsumeBase64Options(Provider);
  const auto Room = Provider.ConsumeIntegralInRange<std::size_t>(0, 4096);
  const std::string Rest = Provider.ConsumeRemainingBytesAsString();

  // The rest as bytes: encoded as the reference does it, into a string and into a buffer,
  // and back in both strictnesses.
  const TBytes Bytes(Rest.begin(), Rest.end());
  const std::string Text = Base64Encode(Bytes, Form);
  MD5B64_FUZZ_CHECK(Text == ReferenceEncode(Bytes, Form));
  MD5B64_FUZZ_CHECK(Base64EncodedSize(Bytes.size(), Form) == Text.size());
  std::unique_ptr<char[]> Out(new char[Room + 1]);
  const TCodingResult Encoded = TryBase64EncodeInto(Bytes, {Out.get(), Room}, Form);
  if (Room < Text.size()) {
    MD5B64_FUZZ_CHECK(Encoded.Error == TCodingError::BufferTooSmall &&
                      Encoded.Position == Text.size());
  } else {
    MD5B64_FUZZ_CHECK(Encoded.Ok() && std::string_view(Out.get(), Encoded.Size) == Text);
  }
  MD5B64_FUZZ_CHECK(Base64Decode(Text, Form) == Bytes);
  MD5B64_FUZZ_CHECK(Base64Decode(Text, Form, TBase64Strictness::Forgiving) == Bytes);

  // The rest as text, in both strictnesses.
  CheckDecode(Rest, Form, TBase64Strictness::Strict, Room);
  CheckDecode(Rest, Form, TBase64Strictness::Forgiving, Room);
  return 0;
}
