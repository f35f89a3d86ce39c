// SPDX-License-Identifier: MIT
#include "md5b64sum/Composite.h"

#include <algorithm>
#include <vector>

namespace md5b64 {

// Each digest gets its own copy of Digest, so the caller's object is never fed; both are reset
// before use.
TCompositeDigest::TCompositeDigest(const TDigestFunction& Digest, std::uint64_t PartSize)
    : FPart(Digest.Clone()), FOuter(Digest.Clone()), FPartSize(PartSize) {
  FPart->Reset();
  FOuter->Reset();
}

void TCompositeDigest::Update(std::span<const std::uint8_t> Bytes) {
  while (!Bytes.empty()) {
    // A full part is closed only when more bytes arrive. With PartSize 5, ten bytes leave FFill 5
    // and FDone 1, and Finish closes the second part, so there is no empty third part.
    if (FFill == FPartSize) {
      FOuter->Update(FPart->Final());
      ++FDone;
      FFill = 0;
    }
    const auto Take =
        static_cast<std::size_t>(std::min<std::uint64_t>(Bytes.size(), FPartSize - FFill));
    FPart->Update(Bytes.first(Take));
    FFill += Take;
    Bytes = Bytes.subspan(Take);
  }
}

TSumDigest TCompositeDigest::Finish() {
  // The last part, which may be the only one and empty.
  FOuter->Update(FPart->Final());
  const std::vector<std::uint8_t> Bytes = FOuter->Final();
  // Parts counts the closed parts plus the one Finish just closed: 5, 5 and 2 bytes give FDone 2
  // and a count of 3.
  TSumDigest Digest{TSumBytes(Bytes), FDone + 1};
  FFill = 0;
  FDone = 0;
  return Digest;
}

} // namespace md5b64
