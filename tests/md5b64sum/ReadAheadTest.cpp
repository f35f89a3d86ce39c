// SPDX-License-Identifier: MIT
// One stream read ahead on a second thread, and the digests read through it.
#include "md5b64sum/ReadAhead.h"
#include "SumTestData.h"
#include "md5b64sum/Input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace md5b64 {
namespace {

// A stream for the read-ahead to read: Bytes handed out in reads of at most Most bytes
// (fewer, as a pipe gives, when Most is below the buffer), then the end, or Error at read
// number FailAt. Counts every read, and any read after the stream has ended, which fails
// with EBADF so that the caller sees it at once.
struct TFakeStream {
  std::string Bytes;
  std::size_t Most = 0;
  std::size_t FailAt = SIZE_MAX;
  int Error = 0;
  std::size_t At = 0;
  std::atomic<std::size_t> Reads{0};
  std::atomic<std::size_t> ReadsAfterTheEnd{0};
  bool Ended = false;

  TReadAhead::TRead Reader() {
    return [this](char* Data, std::size_t Count, std::size_t& Got) {
      ++Reads;
      if (Ended) {
        ++ReadsAfterTheEnd;
        return EBADF;
      }
      if (Reads - 1 == FailAt) {
        Ended = true;
        return Error;
      }
      Got = std::min({Count, Most, Bytes.size() - At});
      std::copy_n(Bytes.data() + At, Got, Data);
      At += Got;
      Ended = Got == 0;
      return 0;
    };
  }
};

constexpr std::size_t FakeBuffer = 4096;

// Pieces come in the order read, each at most a buffer, with no byte lost or repeated: at
// sizes around the buffer and the ring, with buffers filled whole or in short reads, on
// rings of two and of four buffers. The reader makes one read that gives nothing and stops.
TEST(SumReadAheadTest, PiecesComeInOrderWithNoByteLostOrRepeated) {
  const std::size_t Sizes[] = {0,
                               1,
                               FakeBuffer - 1,
                               FakeBuffer,
                               FakeBuffer + 1,
                               2 * FakeBuffer,
                               4 * FakeBuffer + 1,
                               37 * FakeBuffer + 1234};
  for (const std::size_t Count : {std::size_t{2}, std::size_t{4}})
    for (const std::size_t Most : {FakeBuffer, std::size_t{1000}, std::size_t{1}})
      for (const std::size_t Size : Sizes) {
        if (Most == 1 && Size > 2 * FakeBuffer)
          continue; // a read per byte: enough at the small sizes
        SCOPED_TRACE(std::to_string(Count) + " buffers, reads of " + std::to_string(Most) + ", " +
                     std::to_string(Size) + " bytes");
        TFakeStream Stream;
        Stream.Bytes = std::string(Size, '\0');
        for (std::size_t Index = 0; Index < Size; ++Index)
          Stream.Bytes[Index] = static_cast<char>((Index * 7919) >> 3);
        Stream.Most = Most;
        std::vector<char> Storage(Count * FakeBuffer);
        std::string Seen;
        std::size_t Pieces = 0;
        {
          TReadAhead Ahead(Stream.Reader(), Storage, Count);
          for (;;) {
            std::string_view Piece;
            ASSERT_EQ(Ahead.Next(Piece), 0);
            if (Piece.empty())
              break;
            EXPECT_LE(Piece.size(), std::min(Most, FakeBuffer));
            // Fed on a page at a time, as the digest takes it.
            FeedByPages(Piece, [&](std::string_view Page) {
              EXPECT_TRUE(!Page.empty() && Page.size() <= 4096);
              Seen += Page;
            });
            ++Pieces;
          }
          // Once ended, the stream stays ended.
          std::string_view After = "x";
          EXPECT_EQ(Ahead.Next(After), 0);
          EXPECT_TRUE(After.empty());
        }
        EXPECT_TRUE(Seen == Stream.Bytes);
        EXPECT_EQ(Stream.Reads, Pieces + 1);
        EXPECT_EQ(Stream.ReadsAfterTheEnd, 0u);
      }
}

// Waits until Reads reaches Count; a deadline far beyond any machine's delay ends the wait
// on a reader that stopped short, and the test's counts then show it.
void AwaitReads(const std::atomic<std::size_t>& Reads, std::size_t Count) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Reads < Count && std::chrono::steady_clock::now() < Deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A read that fails ends the stream: every piece before it comes first, then its error
// number, and nothing more is read. The caller lets the reader run as far ahead as the ring
// allows before each piece, so that the failure is known while pieces still wait. A read
// that raises does the same with its exception.
TEST(SumReadAheadTest, AFailingReadEndsTheStreamAfterThePiecesBeforeIt) {
  constexpr std::size_t Buffers = 3;
  for (const std::size_t FailAt :
       {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{9}}) {
    SCOPED_TRACE(FailAt);
    TFakeStream Stream;
    Stream.Bytes = std::string(20 * FakeBuffer, 'r');
    Stream.Most = FakeBuffer;
    Stream.FailAt = FailAt;
    Stream.Error = EIO;
    std::vector<char> Storage(Buffers * FakeBuffer);
    std::size_t Pieces = 0;
    int Error = 0;
    {
      TReadAhead Ahead(Stream.Reader(), Storage, Buffers);
      std::string_view Piece;
      for (;;) {
        // Every buffer but the one held is filled, or the failing read is made.
        AwaitReads(Stream.Reads,
                   std::min(FailAt + 1, Pieces == 0 ? Buffers : Pieces + Buffers - 1));
        if ((Error = Ahead.Next(Piece)) != 0 || Piece.empty())
          break;
        ++Pieces;
      }
      EXPECT_TRUE(Piece.empty());
      EXPECT_EQ(Ahead.Next(Piece), EIO);
    }
    EXPECT_EQ(Error, EIO);
    EXPECT_EQ(Pieces, FailAt);
    EXPECT_EQ(Stream.Reads, FailAt + 1);
    EXPECT_EQ(Stream.ReadsAfterTheEnd, 0u);
  }
  std::atomic<int> Reads{0};
  std::vector<char> Storage(2 * FakeBuffer);
  TReadAhead Ahead(
      [&Reads](char*, std::size_t Count, std::size_t& Got) {
        if (++Reads == 3)
          throw std::runtime_error("read raised");
        Got = Count;
        return 0;
      },
      Storage, 2);
  std::string_view Piece;
  EXPECT_EQ(Ahead.Next(Piece), 0);
  EXPECT_EQ(Ahead.Next(Piece), 0);
  EXPECT_THROW(Ahead.Next(Piece), std::runtime_error);
  EXPECT_EQ(Reads, 3);
}

// A caller that leaves early, here by an exception while it digests, stops the reader: one
// waiting for a free buffer wakes and ends, one inside a read ends when the read returns.
// The reader never runs more than the ring ahead, and reads nothing once it is joined.
TEST(SumReadAheadTest, LeavingEarlyStopsAndJoinsTheReader) {
  for (const bool SlowReads : {false, true})
    for (const std::size_t Taken : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
      SCOPED_TRACE(std::to_string(Taken) + (SlowReads ? " slow" : ""));
      std::atomic<std::size_t> Reads{0};
      std::vector<char> Storage(3 * FakeBuffer);
      const auto Endless = [&](char* Data, std::size_t Count, std::size_t& Got) {
        if (SlowReads)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::fill_n(Data, Count, 'e');
        Got = Count;
        ++Reads;
        return 0;
      };
      // The pieces taken, one held, and the ring's other buffers filled; with none taken,
      // all three.
      const std::size_t Full = Taken == 0 ? 3 : Taken + 2;
      try {
        TReadAhead Ahead(Endless, Storage, 3);
        std::string_view Piece;
        for (std::size_t Index = 0; Index < Taken; ++Index) {
          ASSERT_EQ(Ahead.Next(Piece), 0);
          ASSERT_EQ(Piece, std::string(FakeBuffer, 'e'));
        }
        if (!SlowReads) // the reader fills the ring, then waits for a free buffer
          AwaitReads(Reads, Full);
        throw std::runtime_error("digest failed");
      } catch (const std::runtime_error& Failure) {
        EXPECT_STREQ(Failure.what(), "digest failed");
      }
      const std::size_t AtJoin = Reads;
      if (SlowReads)
        EXPECT_LE(AtJoin, Full);
      else
        EXPECT_EQ(AtJoin, Full);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      EXPECT_EQ(Reads, AtJoin);
    }
}

// The reader's digests through the read-ahead agree with reading and digesting in turn, in
// every form, at sizes around the read buffers and the ring, read ahead from the first byte
// and from past 1 MiB (after nine reads of 128 KiB in turn); RFC 1321's million 'a's and the
// empty file give their known digests.
TEST(SumReadAheadTest, DigestsAgreeWithReadingInTurn) {
  constexpr std::size_t Ring = SumReadAheadCount * SumReadAheadSize;
  constexpr std::uint64_t Midway = SumReadAheadSize + 1;
  constexpr std::size_t Switch = 9 * 131072;
  const std::size_t Sizes[] = {0,      1,          131071,   131072, 131073,   Switch - 1,
                               Switch, Switch + 1, Ring - 1, Ring,   Ring + 1, 2 * Ring + 4099};
  const char* Name = "read-ahead.sum-test";
  const struct {
    TSumForm Form;
    std::uint64_t PartSize;
  } Forms[] = {
      {TSumForm::Base64, 0},
      {TSumForm::Hex, 0},
      {TSumForm::ETag, 1ull << 30}, // one part: read as a stream
      {TSumForm::ETag, 1000},       // parts read where they lie, in lanes
  };
  for (const std::size_t Size : Sizes) {
    {
      std::ofstream File(Name, std::ios::binary);
      std::uint32_t State = static_cast<std::uint32_t>(Size);
      for (std::size_t Index = 0; Index < Size; ++Index) {
        State = State * 1103515245u + 12345u;
        File.put(static_cast<char>(State >> 24));
      }
      ASSERT_TRUE(File.good());
    }
    for (const auto& Form : Forms) {
      SCOPED_TRACE(std::to_string(Size) + " bytes, part size " + std::to_string(Form.PartSize));
      TSumReader InTurn(Form.Form, PlainParts(Form.PartSize));
      TSumDigest Expected;
      bool Opened = false;
      ASSERT_EQ(InTurn.Digest(Name, Expected, Opened), 0);
      for (const std::uint64_t After : {std::uint64_t{0}, Midway}) {
        SCOPED_TRACE(After);
        TSumReader Ahead(Form.Form, PlainParts(Form.PartSize), After);
        // Twice: the ring made on the first use serves the second.
        for (int Round = 0; Round < 2; ++Round) {
          TSumDigest Digest;
          ASSERT_EQ(Ahead.Digest(Name, Digest, Opened), 0);
          EXPECT_EQ(Digest, Expected);
        }
      }
    }
  }
  std::remove(Name);
  for (const auto& File : {JobFiles[0], JobFiles[1]}) {
    // A name of this test's own: CTest runs the jobs test, which writes the same files, at
    // the same time in the same folder.
    const std::string OwnName = std::string("read-ahead-").append(File.Name);
    {
      std::ofstream Out(OwnName, std::ios::binary);
      Out << File.Bytes;
      ASSERT_TRUE(Out.good());
    }
    TSumDigest Digest;
    bool Opened = false;
    TSumReader Ahead(TSumForm::Hex, PlainParts(0), std::uint64_t{0});
    EXPECT_EQ(Ahead.Digest(OwnName, Digest, Opened), 0);
    EXPECT_EQ(HexOf(Digest.Bytes), File.Hex);
    std::remove(OwnName.c_str());
  }
}

} // namespace
} // namespace md5b64
