// SPDX-License-Identifier: MIT
// The digest of one file or of standard input, read in constant memory.
#ifndef MD5B64_MD5B64SUM_INPUT_H
#define MD5B64_MD5B64SUM_INPUT_H

#include "coders/DigestMany.h"
#include "md5b64sum/DigestText.h"
#include "platform/internal/OsFiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace md5b64 {

/// Files or parts digested side by side in lanes, and what is read of each at a time.
inline constexpr std::size_t SumLaneCount = 16;
inline constexpr std::size_t SumLaneReadSize = 64 * 1024;

/// One stream read ahead on a second thread: the buffers of its ring, and their size (large:
/// each hand-over between the threads costs a wake-up).
inline constexpr std::size_t SumReadAheadCount = 4;
inline constexpr std::size_t SumReadAheadSize = 1024 * 1024;
/// The bytes of a stream read in turn before the rest is read ahead: below this, the second
/// thread and its fresh buffers cost more than the overlap saves.
inline constexpr std::uint64_t SumReadAheadAfter = 16 * 1024 * 1024;

/// Feeds Got[L] bytes from From[L] to lane L of Lanes, for L below Count. Three lanes or
/// more go in turns that keep them in step, so that they are compressed together; fewer go
/// one after the other, each alone, as one vector lane is slower than one plain stream.
void FeedLanes(TMD5Lanes& Lanes, const char* const* From, const std::size_t* Got,
               std::size_t Count);

/// Reads inputs through buffers that it owns, so that memory does not grow with the size
/// of a file.
class TSumReader {
public:
  /// PartSize is the ETag's part size (unused by the other forms). With ReadAheadAfter, a
  /// stream that goes on past that many bytes is read on for the rest on a second thread
  /// while this one digests (TReadAhead); without it, or before it, reading and digesting
  /// take turns on the calling thread.
  TSumReader(TSumForm Form, std::uint64_t PartSize,
             std::optional<std::uint64_t> ReadAheadAfter = std::nullopt);

  /// Reads Name ("-" for standard input) to its end and sets Digest to its digest (with
  /// the count of parts for an ETag). Returns 0 or the error number of the open or the read;
  /// Opened tells which of them failed.
  int Digest(const std::string& Name, TSumDigest& Digest, bool& Opened);

private:
  /// The ETag of a regular file of Size bytes in more than one part, its parts digested
  /// side by side in lanes. Returns 0 or the error number of a read; Changed when the file
  /// turned out not to hold Size bytes, and Digest is then not set.
  int ETagInLanes(TOsInputFile& File, std::uint64_t Size, TSumDigest& Digest, bool& Changed);

  TSumForm FForm;
  std::uint64_t FPartSize;
  std::optional<std::uint64_t> FReadAheadAfter;
  std::vector<char> FBuffer;
  // The read-ahead ring, made on its first use.
  std::unique_ptr<char[]> FRing;
  TMD5Digest FWhole;
  TMD5Digest FParts;
  // Made on the first ETag read in lanes: most runs need neither.
  std::unique_ptr<char[]> FLaneBuffer;
  std::optional<TMD5Lanes> FLanes;
};

} // namespace md5b64

#endif
