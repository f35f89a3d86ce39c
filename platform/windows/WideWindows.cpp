// SPDX-License-Identifier: MIT
#include "platform/internal/OsWide.h"

#include <windows.h>

#include <climits>

namespace md5b64 {

std::wstring OsWideFromUtf8(std::string_view Text) {
  // Empty text and text longer than an int can count both give an empty result, since the API
  // takes the length as an int.
  if (Text.empty() || Text.size() > INT_MAX)
    return {};
  const int Size = static_cast<int>(Text.size());
  // The first call, with no buffer, only counts the wide characters needed; zero means the
  // conversion failed.
  const int Length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, nullptr, 0);
  std::wstring Wide(static_cast<std::size_t>(Length > 0 ? Length : 0), L'\0');
  if (Length > 0)
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), Size, Wide.data(), Length);
  return Wide;
}

std::string OsUtf8FromWide(std::wstring_view Text) {
  // Each UTF-16 unit becomes at most three UTF-8 bytes, so this bound keeps the byte count within
  // an int.
  if (Text.empty() || Text.size() > INT_MAX / 3)
    return {};
  const int Size = static_cast<int>(Text.size());
  const int Length =
      WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, nullptr, 0, nullptr, nullptr);
  // A failed count leaves the result empty.
  std::string Bytes(static_cast<std::size_t>(Length > 0 ? Length : 0), '\0');
  if (Length > 0)
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, Bytes.data(), Length, nullptr, nullptr);
  return Bytes;
}

} // namespace md5b64
