// SPDX-License-Identifier: MIT
// Base64Stream: Base64 of data that arrives in pieces, for data that does not fit in memory.
// Every form and strictness of Base64.h; the text and the errors (kind and position, counted
// from the start of the whole stream) are those of the one-call functions on the whole.
#ifndef MD5B64_CODERS_BASE64STREAM_H
#define MD5B64_CODERS_BASE64STREAM_H

#include "md5b64/Export.h"

#include "coders/Base64.h"
#include "coders/ByteInput.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace md5b64 {

/// Encodes bytes fed in pieces. Each Update appends the text of the whole groups it
/// completes; Finish appends the last group, its pads and nothing after, and starts a new
/// stream. Holds at most two bytes between calls. One object per thread at a time.
class MD5B64_API TBase64StreamEncoder {
public:
  explicit TBase64StreamEncoder(const TBase64Options& Form = {}) noexcept : FForm(Form) {}

  void Update(std::span<const std::uint8_t> Bytes, std::string& Out);
  void Update(std::string_view Text, std::string& Out) { Update(AsBytes(Text), Out); }
  template <TByteInput T> void Update(const T& Data, std::string& Out) {
    Update(AsBytes(Data), Out);
  }
  /// The same, returning the text.
  template <class T> std::string Update(const T& Data) {
    std::string Out;
    Update(Data, Out);
    return Out;
  }

  void Finish(std::string& Out);
  std::string Finish() {
    std::string Out;
    Finish(Out);
    return Out;
  }

  /// Starts a new stream, dropping the bytes held.
  void Reset() noexcept {
    FHeld = 0;
    FColumn = 0;
  }

private:
  /// Appends Text, one line, with the line breaks the form puts into the stream's text.
  void PutLine(std::string_view Text, std::string& Out);

  TBase64Options FForm;
  std::array<std::uint8_t, 2> FHeldBytes{};
  std::size_t FHeld = 0;
  std::size_t FColumn = 0; // characters on the current line
};

/// Decodes text fed in pieces. Each Update appends the bytes of the text that the rest of
/// the stream can no longer change; Finish appends the rest and starts a new stream. A fault
/// raises EIdCodingError, with the kind and the position the one-call decoder gives for the
/// whole text; the decoder must then be Reset. Holds at most about one line (one group for
/// forms without lines) of good text, and the text from the first character that is not the
/// alphabet's (a pad, a fault, a line break out of place): from Finish, or from an Update
/// once the held text fails where more text cannot change the verdict, and at the latest
/// when the held text has doubled since that was last looked at, so that a fault early in a
/// long stream is not held to its end.
class MD5B64_API TBase64StreamDecoder {
public:
  explicit TBase64StreamDecoder(const TBase64Options& Form = {},
                                TBase64Strictness Strictness = TBase64Strictness::Strict) noexcept
      : FForm(Form), FStrictness(Strictness) {}

  void Update(std::string_view Text, std::string& Out);
  template <TByteInput T> void Update(const T& Text, std::string& Out) {
    Update(AsChars(Text), Out);
  }
  /// The same, returning the bytes.
  template <class T> std::string Update(const T& Text) {
    std::string Out;
    Update(Text, Out);
    return Out;
  }

  void Finish(std::string& Out);
  std::string Finish() {
    std::string Out;
    Finish(Out);
    return Out;
  }

  void Reset() noexcept {
    FHeld.clear();
    FOffset = 0;
    FLookedAt = 0;
  }

private:
  /// Raises the fault in the held text if more text cannot change it.
  void RaiseSettledFault() const;
  /// Decodes Text, which starts at FOffset of the stream, appending to Out; raises the fault
  /// with its position in the stream.
  void Decode(std::string_view Text, std::string& Out) const;
  /// Where the held text can be cut: the length of the part to decode now and of the part
  /// consumed with it (a line break after it), or zeros.
  struct TCut {
    std::size_t Decode = 0, Consume = 0;
  };
  TCut FindCut() const noexcept;

  TBase64Options FForm;
  TBase64Strictness FStrictness;
  std::string FHeld;
  std::size_t FOffset = 0;   // characters of the stream before FHeld
  std::size_t FLookedAt = 0; // the size of FHeld when RaiseSettledFault last ran
};

} // namespace md5b64

#endif
