// SPDX-License-Identifier: MIT
// Base64Forms: how a public form and strictness become the core's codec and policy, for the
// one-call functions and the streaming coders alike.
#ifndef MD5B64_CODERS_INTERNAL_BASE64FORMS_H
#define MD5B64_CODERS_INTERNAL_BASE64FORMS_H

#include "coders/Base64.h"
#include "coders/internal/Base64Core.h"

namespace md5b64::internal {

inline TBase64Codec CodecOf(const TBase64Options& Form) noexcept {
  TBase64Codec Codec;
  if (Form.Alphabet == TBase64Alphabet::Url) {
    Codec.Chars = Base64UrlChars.data();
    Codec.Pairs = &Base64UrlPairs;
    Codec.Reverse = Base64UrlReverse.data();
  } else {
    Codec.Pairs = &Base64StandardPairs;
  }
  Codec.Padding = Form.Padding;
  Codec.LineLength = Form.LineLength;
  return Codec;
}

inline TBase64Policy PolicyOf(TBase64Strictness Strictness) noexcept {
  return Strictness == TBase64Strictness::Strict ? TBase64Policy::Strict : TBase64Policy::Forgiving;
}

} // namespace md5b64::internal

#endif
