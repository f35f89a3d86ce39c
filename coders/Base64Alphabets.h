// SPDX-License-Identifier: MIT
// Base64Alphabets: the two 64-character Base64 alphabets, written once for every coder.
#ifndef MD5B64_CODERS_BASE64ALPHABETS_H
#define MD5B64_CODERS_BASE64ALPHABETS_H

#include <string_view>

namespace md5b64 {

/// The standard alphabet, ending in "+/" (RFC 4648, section 4); MIME's too.
inline constexpr std::string_view Base64StandardChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
/// The URL and file name safe alphabet: the same 62 first characters, then "-_" (section 5).
inline constexpr std::string_view Base64UrlChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

} // namespace md5b64

#endif
