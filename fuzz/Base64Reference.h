// SPDX-License-Identifier: MIT
// Plain formulations of the Base64 forms for the fuzzers to agree with: an encoder that takes
// the bits six at a time and breaks the lines afterwards, the "forgiving-base64 decode"
// algorithm step by step, and strict decoding as "the text the encoder writes for the bytes
// the forgiving decoder finds".
#ifndef MD5B64_FUZZ_BASE64REFERENCE_H
#define MD5B64_FUZZ_BASE64REFERENCE_H

#include "coders/Base64.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64::fuzz {

using TBytes = std::vector<std::uint8_t>;

/// A form drawn from the fuzzer's input: either alphabet, with or without pads, on one line,
/// in MIME's lines or in lines of 1 to 100 characters.
inline TBase64Options ConsumeBase64Options(FuzzedDataProvider& Provider) {
  TBase64Options Form;
  Form.Alphabet = Provider.ConsumeBool() ? TBase64Alphabet::Url : TBase64Alphabet::Standard;
  Form.Padding = Provider.ConsumeBool();
  switch (Provider.ConsumeIntegralInRange<int>(0, 3)) {
  case 0:
    Form.LineLength = 0;
    break;
  case 1:
    Form.LineLength = Base64MimeLineLength;
    break;
  default:
    Form.LineLength = Provider.ConsumeIntegralInRange<std::size_t>(1, 100);
    break;
  }
  return Form;
}

inline std::string_view CharsOf(TBase64Alphabet Alphabet) {
  return Alphabet == TBase64Alphabet::Url
             ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

inline std::string ReferenceEncode(const TBytes& Bytes, const TBase64Options& Form) {
  const std::string_view Chars = CharsOf(Form.Alphabet);
  std::string Line;
  std::uint32_t Bits = 0;
  int Held = 0;
  for (const std::uint8_t Byte : Bytes) {
    Bits = (Bits << 8) | Byte;
    Held += 8;
    while (Held >= 6) {
      Held -= 6;
      Line.push_back(Chars[(Bits >> Held) & 63U]);
    }
  }
  if (Held > 0)
    Line.push_back(Chars[(Bits << (6 - Held)) & 63U]);
  while (Form.Padding && Line.size() % 4 != 0)
    Line.push_back('=');
  if (Form.LineLength == 0)
    return Line;
  std::string Text;
  for (std::size_t At = 0; At < Line.size(); At += Form.LineLength) {
    if (At != 0)
      Text += "\r\n";
    Text += Line.substr(At, Form.LineLength);
  }
  return Text;
}

inline bool IsWhitespace(char C) {
  return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f';
}

// WHATWG's forgiving-base64 decode, step by step.
inline std::optional<TBytes> ReferenceForgiving(std::string_view Text, TBase64Alphabet Alphabet) {
  std::string Data;
  for (const char C : Text)
    if (!IsWhitespace(C))
      Data.push_back(C);
  if (Data.size() % 4 == 0 && !Data.empty() && Data.back() == '=') {
    Data.pop_back();
    if (!Data.empty() && Data.back() == '=')
      Data.pop_back();
  }
  if (Data.size() % 4 == 1)
    return std::nullopt;
  const std::string_view Chars = CharsOf(Alphabet);
  TBytes Bytes;
  std::uint32_t Bits = 0;
  int Held = 0;
  for (const char C : Data) {
    const std::size_t Value = Chars.find(C);
    if (Value == std::string_view::npos)
      return std::nullopt;
    Bits = (Bits << 6) | static_cast<std::uint32_t>(Value);
    Held += 6;
    if (Held >= 8) {
      Held -= 8;
      Bytes.push_back(static_cast<std::uint8_t>(Bits >> Held));
    }
  }
  return Bytes;
}

inline std::optional<TBytes> ReferenceStrict(std::string_view Text, const TBase64Options& Form) {
  for (const char C : Text)
    if (C == ' ' || C == '\t' || C == '\f')
      return std::nullopt;
  std::optional<TBytes> Bytes = ReferenceForgiving(Text, Form.Alphabet);
  if (!Bytes || ReferenceEncode(*Bytes, Form) != Text)
    return std::nullopt;
  return Bytes;
}

} // namespace md5b64::fuzz

#endif
