// SPDX-License-Identifier: MIT
// SHA-1 and SHA-256 on any bytes: one call on every path this machine has gives the plain
// path's digest (and OpenSSL's, where linked), and the message fed in pieces of the sizes the
// input chooses, finished midway as it says, gives the one-call digest of what was fed.
#include "FuzzCheck.h"
#include "coders/Sha.h"
#include "coders/internal/KernelPath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef MD5B64_FUZZ_WITH_OPENSSL
#include <openssl/sha.h>
#endif

using namespace md5b64;

namespace {

using internal::TKernelFamily;
using internal::TKernelPath;

struct TDigests {
  TSha1Bytes Sha1;
  TSha256Bytes Sha256;
  bool operator==(const TDigests&) const = default;
};

TDigests OneCall(std::string_view Message) {
  return {SHA1Of(Message), SHA256Of(Message)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // A seed byte for the piece sizes, then the message.
  if (Size == 0)
    return 0;
  const std::uint8_t Seed = Data[0];
  const fuzz::TExactBytes Held(std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1));
  const std::string_view Message = Held.View();

  internal::SetKernelPath(TKernelFamily::Sha, TKernelPath::Portable);
  const TDigests Plain = OneCall(Message);
#ifdef MD5B64_FUZZ_WITH_OPENSSL
  TDigests OpenSsl;
  ::SHA1(reinterpret_cast<const unsigned char*>(Message.data()), Message.size(),
         OpenSsl.Sha1.data());
  ::SHA256(reinterpret_cast<const unsigned char*>(Message.data()), Message.size(),
           OpenSsl.Sha256.data());
  MD5B64_FUZZ_CHECK(Plain == OpenSsl);
#endif

  for (const TKernelPath Path : internal::AllKernelPaths) {
    if (!internal::SetKernelPath(TKernelFamily::Sha, Path))
      continue;
    MD5B64_FUZZ_CHECK(OneCall(Message) == Plain);

    // Piece sizes from the message's bytes, turned by the seed; a piece of size 0 now and then
    // and a Finish midway that must not disturb what follows.
    TSHA1Digest Sha1;
    TSHA256Digest Sha256;
    std::size_t At = 0;
    for (std::size_t Turn = 0; At < Message.size(); ++Turn) {
      const auto Byte = static_cast<std::uint8_t>(Message[Turn % Message.size()] ^ Seed);
      // Empty pieces only in the first round through the message, so that the feeding ends.
      const std::size_t Least = Turn < Message.size() ? 0 : 1;
      const std::size_t Piece = std::min<std::size_t>(Message.size() - At, Least + Byte % 131U);
      Sha1.Update(Message.substr(At, Piece));
      Sha256.Update(Message.substr(At, Piece));
      At += Piece;
      if (Byte >= 250) {
        MD5B64_FUZZ_CHECK(Sha1.Finish() == SHA1Of(Message.substr(0, At)));
        MD5B64_FUZZ_CHECK(Sha256.Finish() == SHA256Of(Message.substr(0, At)));
      }
      MD5B64_FUZZ_CHECK(Sha1.Length() == At && Sha256.Length() == At);
    }
    MD5B64_FUZZ_CHECK(Sha1.Finish() == Plain.Sha1);
    MD5B64_FUZZ_CHECK(Sha256.Finish() == Plain.Sha256);
  }
  return 0;
}
