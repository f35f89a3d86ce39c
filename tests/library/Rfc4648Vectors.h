// SPDX-License-Identifier: MIT
// The test vectors of RFC 4648, section 10, for the tests of every encoder and decoder.
#ifndef MD5B64_TESTS_RFC4648VECTORS_H
#define MD5B64_TESTS_RFC4648VECTORS_H

namespace md5b64::test {

// Unpadded is Encoded with the "=" taken off, as Python's base64.b64encode(...).rstrip(b"=")
// gives it. The texts hold no "+" or "/", so the URL-safe texts are the same.
struct TRfc4648Vector {
  const char* Bytes;
  const char* Encoded;
  const char* Unpadded;
};

inline constexpr TRfc4648Vector Rfc4648Vectors[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg"},
    {"fo", "Zm8=", "Zm8"},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg"},
    {"fooba", "Zm9vYmE=", "Zm9vYmE"},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
};

} // namespace md5b64::test

#endif
