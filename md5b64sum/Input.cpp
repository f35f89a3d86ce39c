// SPDX-License-Identifier: MIT
#include "md5b64sum/Input.h"

#include "md5b64sum/Composite.h"
#include "md5b64sum/CrcPieces.h"
#include "md5b64sum/ReadAhead.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>

namespace md5b64 {

namespace {

// Large enough that the system calls cost little beside the digest, small enough to stay
// in the cache.
constexpr std::size_t ReadSize = 128 * 1024;

constexpr std::size_t LaneCount = SumLaneCount;
constexpr std::size_t LaneReadSize = SumLaneReadSize;
constexpr std::size_t LaneBufferBytes = LaneCount * LaneReadSize;
// Fewer lanes than this in the vector kernels are slower than as many plain streams.
constexpr std::size_t FewestVectorLanes = 3;

// Reads Count bytes at Offset. Returns 0 or the error number; Short when the file ended
// first.
int ReadFully(TOsInputFile& File, std::uint64_t Offset, char* Data, std::size_t Count,
              bool& Short) {
  while (Count > 0) {
    std::size_t Got = 0;
    if (const int Error = OsReadInputFileAt(File, Offset, Data, Count, Got); Error != 0)
      return Error;
    if (Got == 0) {
      Short = true;
      return 0;
    }
    Offset += Got;
    Data += Got;
    Count -= Got;
  }
  return 0;
}

} // namespace

void FeedLanes(TMD5Lanes& Lanes, const char* const* From, const std::size_t* Got,
               std::size_t Count) {
  std::size_t Busy = 0;
  for (std::size_t Lane = 0; Lane < Count; ++Lane)
    Busy += Got[Lane] != 0 ? 1 : 0;
  if (Busy < FewestVectorLanes) {
    for (std::size_t Lane = 0; Lane < Count; ++Lane)
      if (Got[Lane] != 0)
        Lanes.Update(Lane, std::string_view(From[Lane], Got[Lane]));
    return;
  }
  for (std::size_t Offset = 0;; Offset += TMD5Lanes::LaneBufferSize) {
    bool Fed = false;
    for (std::size_t Lane = 0; Lane < Count; ++Lane) {
      if (Offset >= Got[Lane])
        continue;
      const std::size_t Piece = std::min(TMD5Lanes::LaneBufferSize, Got[Lane] - Offset);
      Lanes.Update(Lane, std::string_view(From[Lane] + Offset, Piece));
      Fed = true;
    }
    if (!Fed)
      return;
  }
}

TSumReader::TSumReader(TSumForm Form, const TETagRule& Rule,
                       std::optional<std::uint64_t> ReadAheadAfter, const TSumMultipart& Multipart)
    : FForm(Form), FRule(Rule), FReadAheadAfter(ReadAheadAfter), FMultipart(Multipart),
      FBuffer(ReadSize) {}

int TSumReader::ETagInLanes(TOsInputFile& File, std::uint64_t Size,
                            std::span<const std::uint64_t> PartSizes,
                            std::span<TDigestBytes> Digests, bool& Changed) {
  if (!FLanes) {
    FLanes.emplace(LaneCount);
    // Left unwritten: only the pages that parts are read into become resident.
    FLaneBuffer.reset(new char[LaneBufferBytes]);
  }
  TMD5Lanes& Lanes = *FLanes;
  FCandidateParts.resize(PartSizes.size());
  for (TMD5Digest& Parts : FCandidateParts)
    Parts.Reset();
  // Every part of every size in turn, as (size, part); a group of lanes takes the next ones,
  // so that each size's parts reach its digest in order.
  std::size_t NextSize = 0;
  std::uint64_t NextPart = 0;
  // Small parts lie together: a group of them comes in one read.
  const bool Together = PartSizes.size() == 1 && PartSizes[0] <= LaneReadSize;
  while (NextSize < PartSizes.size()) {
    // The next byte and the end of each lane's part, and the size it is a part for.
    std::uint64_t At[LaneCount] = {};
    std::uint64_t End[LaneCount] = {};
    std::size_t Of[LaneCount] = {};
    std::size_t Count = 0;
    for (; Count < LaneCount && NextSize < PartSizes.size(); ++Count) {
      const std::uint64_t PartSize = PartSizes[NextSize];
      At[Count] = NextPart * PartSize;
      End[Count] = std::min(Size, At[Count] + PartSize);
      Of[Count] = NextSize;
      Lanes.Reset(Count);
      if (End[Count] == Size) {
        ++NextSize;
        NextPart = 0;
      } else {
        ++NextPart;
      }
    }
    for (bool More = true; More;) {
      More = false;
      const char* From[LaneCount] = {};
      std::size_t Got[LaneCount] = {};
      for (std::size_t Lane = 0; Lane < Count; ++Lane) {
        if (Together && Lane > 0) {
          From[Lane] = From[0] + (At[Lane] - At[0]);
          Got[Lane] = static_cast<std::size_t>(End[Lane] - At[Lane]);
          continue;
        }
        char* Into = FLaneBuffer.get() + Lane * LaneReadSize;
        const std::uint64_t Left = (Together ? End[Count - 1] : End[Lane]) - At[Lane];
        const std::size_t Want =
            static_cast<std::size_t>(std::min<std::uint64_t>(Left, LaneBufferBytes));
        const std::size_t Take = Together ? Want : std::min<std::size_t>(Want, LaneReadSize);
        if (Take == 0)
          continue;
        bool Short = false;
        if (const int Error = ReadFully(File, At[Lane], Into, Take, Short); Error != 0)
          return Error;
        if (Short) {
          Changed = true;
          return 0;
        }
        From[Lane] = Into;
        Got[Lane] = Together ? static_cast<std::size_t>(End[0] - At[0]) : Take;
        if (!Together) {
          At[Lane] += Take;
          More = More || At[Lane] < End[Lane];
        }
      }
      FeedLanes(Lanes, From, Got, Count);
    }
    for (std::size_t Lane = 0; Lane < Count; ++Lane)
      FCandidateParts[Of[Lane]].Update(std::span<const std::uint8_t>(Lanes.Finish(Lane)));
  }
  // A file that grew while it was read has more than Size bytes now.
  char Probe = 0;
  std::size_t Beyond = 0;
  if (const int Error = OsReadInputFileAt(File, Size, &Probe, 1, Beyond); Error != 0)
    return Error;
  if (Beyond != 0) {
    Changed = true;
    return 0;
  }
  for (std::size_t Index = 0; Index < PartSizes.size(); ++Index)
    Digests[Index] = FCandidateParts[Index].Finish();
  return 0;
}

int TSumReader::ReadStream(TOsInputFile& File, std::uint64_t PartSize, std::uint64_t& Total,
                           std::uint64_t& PartCount, TDigestBytes& Whole, TDigestBytes& Last) {
  FWhole.Reset();
  FPart.Reset();
  FParts.Reset();
  // FPart holds the part being read, FParts the digests of the parts done.
  Total = 0;
  PartCount = 0;
  std::uint64_t PartFill = 0;
  const auto Feed = [&](std::string_view Bytes) {
    FWhole.Update(Bytes);
    Total += Bytes.size();
    if (PartSize == 0)
      return;
    while (!Bytes.empty()) {
      if (PartFill == PartSize) {
        FParts.Update(std::span<const std::uint8_t>(FPart.Finish()));
        FPart.Reset();
        ++PartCount;
        PartFill = 0;
      }
      const std::size_t Take =
          static_cast<std::size_t>(std::min<std::uint64_t>(Bytes.size(), PartSize - PartFill));
      FPart.Update(Bytes.substr(0, Take));
      PartFill += Take;
      Bytes.remove_prefix(Take);
    }
  };
  int Error = 0;
  std::optional<TReadAhead> Ahead;
  bool MayReadAhead = FReadAheadAfter.has_value();
  std::uint64_t ReadInTurn = 0;
  for (;;) {
    if (MayReadAhead && ReadInTurn >= *FReadAheadAfter) {
      // The stream goes on: the rest is read on a second thread from where this one stopped.
      MayReadAhead = false;
      constexpr std::size_t RingBytes = SumReadAheadCount * SumReadAheadSize;
      if (!FRing)
        FRing.reset(new char[RingBytes]);
      try {
        Ahead.emplace([&File](char* Data, std::size_t Count,
                              std::size_t& Got) { return OsReadInputFile(File, Data, Count, Got); },
                      std::span<char>(FRing.get(), RingBytes), SumReadAheadCount);
      } catch (const std::system_error&) {
        // The system has no thread more: this one reads on.
      }
    }
    std::string_view Piece;
    if (Ahead) {
      Error = Ahead->Next(Piece);
    } else {
      std::size_t Read = 0;
      Error = OsReadInputFile(File, FBuffer.data(), FBuffer.size(), Read);
      Piece = std::string_view(FBuffer.data(), Read);
      ReadInTurn += Read;
    }
    if (Error != 0 || Piece.empty())
      break;
    if (Ahead)
      FeedByPages(Piece, Feed);
    else
      Feed(Piece);
  }
  // The reader ends before its file is closed.
  Ahead.reset();
  OsCloseInputFile(File);
  if (Error != 0)
    return Error;
  Whole = FWhole.Finish();
  if (PartSize != 0)
    Last = FPart.Finish();
  return 0;
}

namespace {

// The ETag of one part holding the whole file: the MD5 of its MD5.
TSumDigest OnePart(const TDigestBytes& Whole) {
  TMD5Digest Outer;
  Outer.Update(std::span<const std::uint8_t>(Whole));
  return TSumDigest{Outer.Finish(), 1};
}

// What a search that found no part size gives: a digest that differs from the listed one in
// every byte and in its count of parts, so that no compare can take it for a match.
TSumDigest NoMatch(const TListedDigest& Listed) noexcept {
  TSumBytes Different = Listed.Bytes;
  for (std::uint8_t& Byte : Different.Resize(Listed.Bytes.Size()))
    Byte = static_cast<std::uint8_t>(~Byte);
  return TSumDigest{Different, Listed.Parts == 0 ? 1u : 0u};
}

// Opens the file Name, or takes standard input for "-"; Opened tells which happened.
int OpenNamed(const std::string& Name, TOsInputFile& File, bool& Opened) {
  Opened = true;
  if (Name == "-")
    return 0;
  const int Error = OsOpenInputFile(Name, File);
  Opened = Error == 0;
  return Error;
}

// After a reading in parallel that did not give the digest: Error is its error, or 0 when the
// file's size changed under it and it is to be read again from its start as one stream.
// Returns 0 when the file stands rewound; otherwise it is closed and the error returned.
int RewindToReadAgain(TOsInputFile& File, int Error) {
  if (Error == 0)
    Error = OsRewindInputFile(File);
  if (Error != 0)
    OsCloseInputFile(File);
  return Error;
}

} // namespace

int TSumReader::Digest(const std::string& Name, TSumDigest& Digest, bool& Opened) {
  std::uint64_t PartSize = 0;
  return this->Digest(Name, Digest, Opened, PartSize);
}

int TSumReader::Digest(const std::string& Name, TSumAlgorithm Algorithm, TSumDigest& Digest,
                       bool& Opened, std::uint64_t& PartSize) {
  if (Algorithm == TSumAlgorithm::MD5)
    return this->Digest(Name, Digest, Opened, PartSize);
  PartSize = 0;
  TOsInputFile File = OsStdInFile();
  if (const int Error = OpenNamed(Name, File, Opened); Error != 0)
    return Error;
  return DigestOther(File, Algorithm, Digest, PartSize);
}

int TSumReader::SearchComposite(const std::string& Name, TSumAlgorithm Algorithm,
                                const TListedDigest& Listed, TSumDigest& Digest, bool& Opened,
                                std::uint64_t& PartSize) {
  if (Algorithm == TSumAlgorithm::MD5)
    return SearchETag(Name, Listed, Digest, Opened, PartSize);
  PartSize = 0;
  TOsInputFile File = OsStdInFile();
  if (const int Error = OpenNamed(Name, File, Opened); Error != 0)
    return Error;
  return SearchOther(File, Algorithm, Listed, Digest, PartSize);
}

template <class TTake> int TSumReader::ReadPieces(TOsInputFile& File, TTake&& Take) {
  for (;;) {
    std::size_t Read = 0;
    if (const int Error = OsReadInputFile(File, FBuffer.data(), FBuffer.size(), Read); Error != 0)
      return Error;
    if (Read == 0)
      return 0;
    Take(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(FBuffer.data()), Read));
  }
}

int TSumReader::CrcOnThreads(TOsInputFile& File, TSumAlgorithm Algorithm, std::uint64_t Size,
                             std::uint64_t& Crc, bool& Changed) const {
  // Pieces of whole MiB, one a thread, each read where it lies: one pass over the file.
  const std::uint64_t Count = std::min<std::uint64_t>(FPieceThreads, SumMostPieceThreads);
  const std::uint64_t PieceSize = (Size / Count + MiB - 1) / MiB * MiB;
  const std::size_t Pieces = static_cast<std::size_t>((Size + PieceSize - 1) / PieceSize);
  std::vector<std::uint64_t> Crcs(Pieces, 0);
  std::vector<int> Errors(Pieces, 0);
  std::vector<char> Short(Pieces, 0);
  const auto Digest = [&](std::size_t Piece) noexcept {
    const std::uint64_t Begin = Piece * PieceSize;
    const std::uint64_t End = std::min(Size, Begin + PieceSize);
    std::unique_ptr<char[]> Buffer(new (std::nothrow) char[ReadSize]);
    if (!Buffer) {
      Errors[Piece] = ENOMEM;
      return;
    }
    std::uint64_t Value = CrcOf(Algorithm, {});
    for (std::uint64_t At = Begin; At < End;) {
      std::size_t Got = 0;
      const auto Want = static_cast<std::size_t>(std::min<std::uint64_t>(ReadSize, End - At));
      if (const int Error = OsReadInputFileAt(File, At, Buffer.get(), Want, Got); Error != 0) {
        Errors[Piece] = Error;
        return;
      }
      if (Got == 0) {
        Short[Piece] = 1;
        return;
      }
      const std::span<const std::uint8_t> Bytes(reinterpret_cast<const std::uint8_t*>(Buffer.get()),
                                                Got);
      Value = CrcCombine(Algorithm, Value, CrcOf(Algorithm, Bytes), Got);
      At += Got;
    }
    Crcs[Piece] = Value;
  };
  std::vector<std::thread> Threads;
  Threads.reserve(Pieces);
  std::size_t Started = 1;
  try {
    for (; Started < Pieces; ++Started)
      Threads.emplace_back(Digest, Started);
  } catch (const std::system_error&) {
    // No thread more: the pieces left are digested here.
  }
  Digest(0);
  for (std::size_t Piece = Started; Piece < Pieces; ++Piece)
    Digest(Piece);
  for (std::thread& Thread : Threads)
    Thread.join();
  Crc = CrcOf(Algorithm, {});
  for (std::size_t Piece = 0; Piece < Pieces; ++Piece) {
    if (Errors[Piece] != 0)
      return Errors[Piece];
    Changed = Changed || Short[Piece] != 0;
    const std::uint64_t Length = std::min(Size, (Piece + 1) * PieceSize) - Piece * PieceSize;
    Crc = CrcCombine(Algorithm, Crc, Crcs[Piece], Length);
  }
  // A file that grew meanwhile has a byte past Size now.
  char Probe = 0;
  std::size_t Beyond = 0;
  if (const int Error = OsReadInputFileAt(File, Size, &Probe, 1, Beyond); Error != 0)
    return Error;
  Changed = Changed || Beyond != 0;
  return 0;
}

int TSumReader::DigestOther(TOsInputFile& File, TSumAlgorithm Algorithm, TSumDigest& Digest,
                            std::uint64_t& PartSize) {
  // A large file's CRC on several threads, when no parts are asked for or none are made.
  if (IsCrc(Algorithm) && FPieceThreads > 1 && File.FOwned) {
    bool Regular = false;
    std::uint64_t Size = 0;
    const bool Parts =
        FMultipart.Given &&
        FMultipart.Type.value_or(DefaultChecksumType(Algorithm)) == TChecksumType::Composite;
    if (OsInputFileSize(File, Regular, Size) == 0 && Regular && Size >= SumLeastPieceSplit &&
        (!Parts || PlanUpload(FRule, Size).Parts == 0)) {
      std::uint64_t Crc = 0;
      bool Changed = false;
      const int Error = CrcOnThreads(File, Algorithm, Size, Crc, Changed);
      if (Error == 0 && !Changed) {
        OsCloseInputFile(File);
        Digest = TSumDigest{CrcBytes(Algorithm, Crc), 0};
        return 0;
      }
      if (const int Again = RewindToReadAgain(File, Error); Again != 0)
        return Again;
    }
  }
  const std::unique_ptr<TDigestFunction> Whole = CreateSumDigest(Algorithm);
  const bool Composite =
      FMultipart.Given &&
      FMultipart.Type.value_or(DefaultChecksumType(Algorithm)) == TChecksumType::Composite;
  // A regular file's parts are known from its size; a stream is cut at the rule's part size
  // for an empty file, and digested whole too until its end tells whether it went in parts.
  std::optional<TETagPlan> Known;
  bool Regular = false;
  std::uint64_t Size = 0;
  if (Composite && File.FOwned && OsInputFileSize(File, Regular, Size) == 0 && Regular)
    Known = PlanUpload(FRule, Size);
  const std::uint64_t CutSize = Known ? Known->PartSize : PlanUpload(FRule, 0).PartSize;
  const bool WantWhole = !Composite || !Known || Known->Parts == 0;
  std::optional<TCompositeDigest> Parts;
  if (Composite && CutSize != 0 && (!Known || Known->Parts != 0))
    Parts.emplace(*Whole, CutSize);
  std::uint64_t Total = 0;
  const int Error = ReadPieces(File, [&](std::span<const std::uint8_t> Piece) {
    Total += Piece.size();
    if (WantWhole)
      Whole->Update(Piece);
    if (Parts)
      Parts->Update(Piece);
  });
  OsCloseInputFile(File);
  if (Error != 0)
    return Error;
  // A regular file goes as its size at the start planned (what was read is what was cut); a
  // stream as the size read.
  const TETagPlan Plan = Known ? *Known : Composite ? PlanUpload(FRule, Total) : TETagPlan{};
  if (Plan.Parts == 0 || !Parts) {
    Digest = TSumDigest{TSumBytes(Whole->Final()), 0};
    return 0;
  }
  Digest = Parts->Finish();
  PartSize = CutSize;
  return 0;
}

int TSumReader::SearchCrcBlocks(TOsInputFile& File, TSumAlgorithm Algorithm,
                                const TListedDigest& Listed, TSumDigest& Digest,
                                std::uint64_t& PartSize) {
  std::vector<std::uint64_t> Blocks;
  std::uint64_t Fill = 0;
  std::uint64_t Total = 0;
  const int Error = ReadPieces(File, [&](std::span<const std::uint8_t> Piece) {
    Total += Piece.size();
    while (!Piece.empty()) {
      if (Blocks.empty() || Fill == MiB) {
        Blocks.push_back(CrcOf(Algorithm, {}));
        Fill = 0;
      }
      const auto Take = static_cast<std::size_t>(std::min<std::uint64_t>(Piece.size(), MiB - Fill));
      Blocks.back() =
          CrcCombine(Algorithm, Blocks.back(), CrcOf(Algorithm, Piece.first(Take)), Take);
      Fill += Take;
      Piece = Piece.subspan(Take);
    }
  });
  OsCloseInputFile(File);
  if (Error != 0)
    return Error;
  // The candidates come from the bytes read, so that a stream is searched as a file is.
  bool Truncated = false;
  const std::vector<std::uint64_t> PartSizes =
      CandidatePartSizes(Total, Listed.Parts, SumMostCandidates, Truncated);
  Digest = NoMatch(Listed);
  const std::unique_ptr<TDigestFunction> Outer = CreateSumDigest(Algorithm);
  for (const std::uint64_t Candidate : PartSizes) {
    const std::uint64_t PerPart = Candidate / MiB;
    std::uint64_t Count = 0;
    for (std::size_t First = 0; First < Blocks.size(); First += PerPart, ++Count) {
      const std::size_t End =
          static_cast<std::size_t>(std::min<std::uint64_t>(Blocks.size(), First + PerPart));
      std::uint64_t Part = Blocks[First];
      for (std::size_t Block = First + 1; Block < End; ++Block)
        Part = CrcCombine(Algorithm, Part, Blocks[Block],
                          Block + 1 < Blocks.size() ? MiB : Total - Block * MiB);
      Outer->Update(CrcBytes(Algorithm, Part).Span());
    }
    const TSumDigest Made{TSumBytes(Outer->Final()), Count};
    if (Matches(Listed, Made)) {
      Digest = Made;
      PartSize = Candidate;
      break;
    }
  }
  return 0;
}

int TSumReader::SearchOther(TOsInputFile& File, TSumAlgorithm Algorithm,
                            const TListedDigest& Listed, TSumDigest& Digest,
                            std::uint64_t& PartSize) {
  // A CRC's parts, all of whole MiB, are made of the CRCs of the MiB blocks read, each
  // computed once and combined for every candidate, from a file or a stream alike.
  if (IsCrc(Algorithm) && Listed.Parts > 1)
    return SearchCrcBlocks(File, Algorithm, Listed, Digest, PartSize);
  const std::unique_ptr<TDigestFunction> Function = CreateSumDigest(Algorithm);
  bool Regular = false;
  std::uint64_t Size = 0;
  std::vector<std::uint64_t> Sizes;
  if (Listed.Parts == 1) {
    // One part is the same composite whatever its size.
    Sizes.push_back(UINT64_MAX);
  } else if (File.FOwned && OsInputFileSize(File, Regular, Size) == 0 && Regular) {
    bool Truncated = false;
    Sizes = CandidatePartSizes(Size, Listed.Parts, SumMostCandidates, Truncated);
  } else {
    // A stream, taken as the AWS CLI uploads it.
    Sizes.push_back(PlanUpload(TETagRule{}, 0).PartSize);
  }
  std::vector<TCompositeDigest> Candidates;
  Candidates.reserve(Sizes.size());
  for (const std::uint64_t Candidate : Sizes)
    Candidates.emplace_back(*Function, Candidate);
  std::uint64_t Total = 0;
  const int Error = ReadPieces(File, [&](std::span<const std::uint8_t> Piece) {
    Total += Piece.size();
    for (TCompositeDigest& Candidate : Candidates)
      Candidate.Update(Piece);
  });
  OsCloseInputFile(File);
  if (Error != 0)
    return Error;
  Digest = NoMatch(Listed);
  for (TCompositeDigest& Candidate : Candidates) {
    const TSumDigest Made = Candidate.Finish();
    if (Matches(Listed, Made)) {
      Digest = Made;
      PartSize = Candidate.PartSize() == UINT64_MAX ? Total : Candidate.PartSize();
      break;
    }
  }
  return 0;
}

int TSumReader::Digest(const std::string& Name, TSumDigest& Digest, bool& Opened,
                       std::uint64_t& PartSize) {
  PartSize = 0;
  TOsInputFile File = OsStdInFile();
  if (const int Error = OpenNamed(Name, File, Opened); Error != 0)
    return Error;
  // A named regular file of more than one part has its parts read where they lie, several
  // at once. Standard input is read from where it stands, as a stream, its size known only
  // at its end: its parts are those of the rule's part size for an empty file.
  std::uint64_t StreamPartSize = FForm == TSumForm::ETag ? PlanUpload(FRule, 0).PartSize : 0;
  if (FForm == TSumForm::ETag && File.FOwned) {
    bool Regular = false;
    std::uint64_t Size = 0;
    if (OsInputFileSize(File, Regular, Size) == 0 && Regular) {
      const TETagPlan Plan = PlanUpload(FRule, Size);
      // A file of one part or none needs only its MD5.
      StreamPartSize = 0;
      if (Plan.Parts > 1) {
        bool Changed = false;
        TDigestBytes Bytes{};
        const int Error =
            ETagInLanes(File, Size, std::span(&Plan.PartSize, 1), std::span(&Bytes, 1), Changed);
        if (Error == 0 && !Changed) {
          OsCloseInputFile(File);
          Digest = TSumDigest{Bytes, Plan.Parts};
          PartSize = Plan.PartSize;
          return 0;
        }
        if (const int Again = RewindToReadAgain(File, Error); Again != 0)
          return Again;
        StreamPartSize = Plan.PartSize;
      }
    }
  }
  std::uint64_t Total = 0;
  std::uint64_t PartCount = 0;
  TDigestBytes Whole{};
  TDigestBytes Last{};
  if (const int Error = ReadStream(File, StreamPartSize, Total, PartCount, Whole, Last); Error != 0)
    return Error;
  const TETagPlan Plan = FForm == TSumForm::ETag ? PlanUpload(FRule, Total) : TETagPlan{};
  if (Plan.Parts == 0) {
    Digest = TSumDigest{Whole, 0};
  } else if (Plan.Parts == 1 || StreamPartSize == 0 || PartCount == 0) {
    Digest = OnePart(Whole);
  } else {
    FParts.Update(std::span<const std::uint8_t>(Last));
    Digest = TSumDigest{FParts.Finish(), PartCount + 1};
    PartSize = StreamPartSize;
  }
  return 0;
}

int TSumReader::SearchETag(const std::string& Name, const TListedDigest& Listed, TSumDigest& Digest,
                           bool& Opened, std::uint64_t& PartSize) {
  PartSize = 0;
  TOsInputFile File = OsStdInFile();
  if (const int Error = OpenNamed(Name, File, Opened); Error != 0)
    return Error;
  bool Regular = false;
  std::uint64_t Size = 0;
  if (Listed.Parts > 1 && File.FOwned && OsInputFileSize(File, Regular, Size) == 0 && Regular) {
    bool Truncated = false;
    const std::vector<std::uint64_t> Sizes =
        CandidatePartSizes(Size, Listed.Parts, SumMostCandidates, Truncated);
    std::vector<TDigestBytes> Digests(Sizes.size());
    bool Changed = false;
    const int Error = ETagInLanes(File, Size, Sizes, Digests, Changed);
    if (Error == 0 && !Changed) {
      OsCloseInputFile(File);
      Digest = NoMatch(Listed);
      for (std::size_t Index = 0; Index < Sizes.size(); ++Index)
        if (Digests[Index] == Listed.Bytes) {
          Digest = TSumDigest{Digests[Index], Listed.Parts};
          PartSize = Sizes[Index];
          break;
        }
      return 0;
    }
    if (const int Again = RewindToReadAgain(File, Error); Again != 0)
      return Again;
  }
  // One part, or a stream: read whole. One part is the same ETag whatever its size.
  std::uint64_t Total = 0;
  std::uint64_t PartCount = 0;
  TDigestBytes Whole{};
  TDigestBytes Last{};
  const std::uint64_t StreamPartSize = Listed.Parts > 1 ? PlanUpload(TETagRule{}, 0).PartSize : 0;
  if (const int Error = ReadStream(File, StreamPartSize, Total, PartCount, Whole, Last); Error != 0)
    return Error;
  if (Listed.Parts == 1) {
    Digest = OnePart(Whole);
    PartSize = Total;
  } else if (PartCount == 0) {
    Digest = TSumDigest{Whole, 0};
  } else {
    FParts.Update(std::span<const std::uint8_t>(Last));
    Digest = TSumDigest{FParts.Finish(), PartCount + 1};
    PartSize = StreamPartSize;
  }
  return 0;
}

} // namespace md5b64
