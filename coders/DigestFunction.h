// SPDX-License-Identifier: MIT
// DigestFunction: a digest chosen at run time by its name ("MD5", "md5", "x-rsa-md5", "SHA-256",
// ...), behind one polymorphic, incremental interface. Needs no start-up of the coding modules and
// leaves the classic coder registry alone.
#ifndef MD5B64_CODERS_DIGESTFUNCTION_H
#define MD5B64_CODERS_DIGESTFUNCTION_H

#include "md5b64/Export.h"

#include "coders/ByteInput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace md5b64 {

/// A digest algorithm in the middle of a message. One object is used by one thread at a
/// time; Clone gives an independent copy.
class MD5B64_API TDigestFunction {
public:
  virtual ~TDigestFunction();

  /// The algorithm's name as CreateDigest lists it: "MD5", "MD4", "MD2", "SHA1", "SHA256",
  /// "CRC32", ...
  virtual std::string_view Name() const noexcept = 0;
  /// The number of bytes Final gives.
  virtual std::size_t DigestSize() const noexcept = 0;

  virtual void Update(std::span<const std::uint8_t> Data) noexcept = 0;
  void Update(std::string_view Text) noexcept { Update(AsBytes(Text)); }
  template <TByteInput T> void Update(const T& Data) noexcept { Update(AsBytes(Data)); }

  /// The digest of everything fed since the start or the last Final or Reset; the object
  /// then starts a new, empty message.
  std::vector<std::uint8_t> Final();
  /// The same into the first DigestSize() bytes of Out. Raises ERangeError, with nothing
  /// written and the message kept, when Out is shorter.
  void Final(std::span<std::uint8_t> Out);

  /// Starts a new, empty message.
  virtual void Reset() noexcept = 0;

  /// A copy in the same state: a common prefix is digested once.
  virtual std::unique_ptr<TDigestFunction> Clone() const = 0;

protected:
  TDigestFunction() = default;
  TDigestFunction(const TDigestFunction&) = default;
  TDigestFunction& operator=(const TDigestFunction&) = default;

  /// Writes the digest to Out, which has DigestSize() bytes, and resets.
  virtual void FinalInto(std::uint8_t* Out) noexcept = 0;
};

/// A new digest of the algorithm Name, in any case: "MD5", "MD4", "MD2", or the registered
/// media types "x-rsa-md5", "x-rsa-md4", "x-rsa-md2"; "SHA1" or "SHA-1", "SHA256" or
/// "SHA-256"; "CRC32", "CRC32C", "CRC64NVME" (Final gives the CRC's big-endian bytes).
/// Raises EIdException for any other name.
MD5B64_API std::unique_ptr<TDigestFunction> CreateDigest(std::string_view Name);

/// The same, with no object (nullptr) for a name that is no digest's; raises nothing (running
/// out of memory gives nullptr too).
MD5B64_API std::unique_ptr<TDigestFunction> FindDigest(std::string_view Name) noexcept;

/// The names CreateDigest lists as the algorithms' own, one per algorithm.
MD5B64_API std::span<const std::string_view> DigestNames() noexcept;

} // namespace md5b64

#endif
