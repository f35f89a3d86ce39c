// SPDX-License-Identifier: MIT
// The digest of one file or of standard input, read in constant memory.
#ifndef MD5B64_MD5B64SUM_INPUT_H
#define MD5B64_MD5B64SUM_INPUT_H

#include "coders/DigestMany.h"
#include "md5b64sum/Algorithms.h"
#include "md5b64sum/DigestText.h"
#include "md5b64sum/ETagRules.h"
#include "platform/internal/OsFiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

/// The plain rule of --etag=SIZE: parts of PartSize above PartSize.
inline TETagRule PlainParts(std::uint64_t PartSize) noexcept {
  return TETagRule{TUploader::Plain, PartSize, 0};
}

/// The most part sizes one search for a multipart ETag tries (see CandidatePartSizes).
inline constexpr std::size_t SumMostCandidates = 4 * SumLaneCount;

/// A CRC of one file is computed in pieces on up to this many threads, once the file has
/// SumLeastPieceSplit bytes: below, the threads cost more than they save.
inline constexpr std::size_t SumMostPieceThreads = 64;
inline constexpr std::uint64_t SumLeastPieceSplit = 32 * MiB;

/// How the checksums other than MD5 are made: with Given (an ETag option), of the parts the
/// reader's rule makes, as a checksum of Type (unset: the algorithm's default); without it,
/// of the whole file.
struct TSumMultipart {
  bool Given = false;
  std::optional<TChecksumType> Type;
};

/// Reads inputs through buffers that it owns, so that memory does not grow with the size
/// of a file.
class TSumReader {
public:
  /// Rule makes the ETag's parts (unused by the other forms). With ReadAheadAfter, a
  /// stream that goes on past that many bytes is read on for the rest on a second thread
  /// while this one digests (TReadAhead); without it, or before it, reading and digesting
  /// take turns on the calling thread.
  TSumReader(TSumForm Form, const TETagRule& Rule,
             std::optional<std::uint64_t> ReadAheadAfter = std::nullopt,
             const TSumMultipart& Multipart = {});

  /// Reads Name ("-" for standard input) to its end and sets Digest to its digest (with
  /// the count of parts for an ETag). Returns 0 or the error number of the open or the read;
  /// Opened tells which of them failed.
  int Digest(const std::string& Name, TSumDigest& Digest, bool& Opened);
  /// The same, with PartSize set to the size of the ETag's parts (0 for one part or none).
  int Digest(const std::string& Name, TSumDigest& Digest, bool& Opened, std::uint64_t& PartSize);
  /// The same for the checksum Algorithm: for MD5 as above, for another as the multipart
  /// settings make it.
  int Digest(const std::string& Name, TSumAlgorithm Algorithm, TSumDigest& Digest, bool& Opened,
             std::uint64_t& PartSize);

  /// The threads a large file's CRC may be computed on (1, the default: this one only).
  void SetPieceThreads(std::size_t Threads) noexcept { FPieceThreads = Threads == 0 ? 1 : Threads; }

  /// Checks Name against Listed, an ETag of Listed.Parts parts (one or more) whose part size
  /// is not known: the part sizes uploaders use that give that count for the file's size
  /// are all digested in one pass, side by side in lanes. Digest becomes Listed's digest
  /// when one of them gives it, with PartSize set to that size; otherwise another digest.
  /// A stream (standard input, a pipe) is taken as the AWS CLI uploads it. Returns as
  /// Digest.
  int SearchETag(const std::string& Name, const TListedDigest& Listed, TSumDigest& Digest,
                 bool& Opened, std::uint64_t& PartSize);
  /// The same for a composite checksum of Algorithm (for MD5: SearchETag). A regular file is
  /// read once, every candidate part size's parts digested from that one reading.
  int SearchComposite(const std::string& Name, TSumAlgorithm Algorithm, const TListedDigest& Listed,
                      TSumDigest& Digest, bool& Opened, std::uint64_t& PartSize);

private:
  /// Digest and SearchComposite for an algorithm other than MD5, on an open File, which they
  /// close.
  int DigestOther(TOsInputFile& File, TSumAlgorithm Algorithm, TSumDigest& Digest,
                  std::uint64_t& PartSize);
  int SearchOther(TOsInputFile& File, TSumAlgorithm Algorithm, const TListedDigest& Listed,
                  TSumDigest& Digest, std::uint64_t& PartSize);
  /// The CRC of the regular File of Size bytes, its pieces read and digested on FPieceThreads
  /// threads and combined. Returns 0 or the error of a read; Changed when the file turned
  /// out not to hold Size bytes, Crc then not set.
  int CrcOnThreads(TOsInputFile& File, TSumAlgorithm Algorithm, std::uint64_t Size,
                   std::uint64_t& Crc, bool& Changed) const;
  /// SearchOther for a CRC composite of more than one part: every candidate part size
  /// (CandidatePartSizes, all whole MiB) for the bytes of File, a file or a stream, from the
  /// CRCs of its MiB blocks.
  int SearchCrcBlocks(TOsInputFile& File, TSumAlgorithm Algorithm, const TListedDigest& Listed,
                      TSumDigest& Digest, std::uint64_t& PartSize);
  /// Feeds each piece of File, to its end, to Take. Returns 0 or the error of a read.
  template <class TTake> int ReadPieces(TOsInputFile& File, TTake&& Take);

  /// The ETags of a regular file of Size bytes in parts of each of PartSizes (each giving
  /// more than one part), their parts digested side by side in lanes in one pass: Digests[I]
  /// the digest over the parts' digests. Returns 0 or the error number of a read; Changed
  /// when the file turned out not to hold Size bytes, and Digests are then not set.
  int ETagInLanes(TOsInputFile& File, std::uint64_t Size, std::span<const std::uint64_t> PartSizes,
                  std::span<TDigestBytes> Digests, bool& Changed);
  /// Reads File to its end as one stream into FWhole, and into parts of PartSize when
  /// PartSize is not 0 (FParts, PartCount). Total is the bytes read. Closes File.
  int ReadStream(TOsInputFile& File, std::uint64_t PartSize, std::uint64_t& Total,
                 std::uint64_t& PartCount, TDigestBytes& Whole, TDigestBytes& Last);

  TSumForm FForm;
  TETagRule FRule;
  std::optional<std::uint64_t> FReadAheadAfter;
  TSumMultipart FMultipart;
  std::size_t FPieceThreads = 1;
  std::vector<char> FBuffer;
  // The read-ahead ring, made on its first use.
  std::unique_ptr<char[]> FRing;
  TMD5Digest FWhole;
  TMD5Digest FPart;
  TMD5Digest FParts;
  std::vector<TMD5Digest> FCandidateParts;
  // Made on the first ETag read in lanes: most runs need neither.
  std::unique_ptr<char[]> FLaneBuffer;
  std::optional<TMD5Lanes> FLanes;
};

} // namespace md5b64

#endif
