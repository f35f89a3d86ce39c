// SPDX-License-Identifier: MIT
// The buffered coder base: chunking, the output queue, notices, the data event, counters
// and chunk sizes. A plain TIdCoder is an identity coder, so its output must equal its input.
#include "AllocationCounter.h"
#include "TestUtil.h"
#include "coders/IdCoderOld.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace md5b64 {
namespace {

using test::PatternBytes;

// Opens the operations meant for derived coders to the tests.
class TProbeCoder : public TIdCoder {
public:
  using TIdCoder::ApplyChunkSize;
  using TIdCoder::CountProcessed;
  using TIdCoder::EmitOutput;
};

// Queue entries are `kind;text`, with kind 0 for data, so this builds the form in which a data
// piece comes back from a take.
std::string Data(const std::string& Piece) {
  return "0;" + Piece;
}

TEST(CoderBaseTest, NewCoderDefaults) {
  TIdCoder Coder;
  EXPECT_EQ(Coder.ChunkSize(), 4096U);
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  // Even a fresh coder with nothing held shows the whole 4096-byte chunk.
  EXPECT_EQ(Coder.Chunk().size(), 4096U);
  EXPECT_FALSE(Coder.AppendLineBreak() || Coder.AutoFinish() || Coder.DropData() ||
               Coder.DropNotices() || Coder.UseDataEvent() || Coder.Finishing());
  // Summing the counters checks that all three are zero in one assertion.
  EXPECT_EQ(Coder.ProcessedCount().Value() + Coder.InputCount().Value() +
                Coder.OutputCount().Value(),
            0U);
  EXPECT_TRUE(Coder.OutputQueue().IsEmpty());
  EXPECT_TRUE(Coder.ParamText().empty());
  EXPECT_FALSE(Coder.OnDataReady());
}

// With the default 4096-byte chunk, 5000 bytes give one full chunk coded during the feed. The
// other 904 bytes stay held until `FinishInput` codes them.
TEST(CoderBaseTest, FullChunksAreCodedAtOnceAndTheRestAtTheEnd) {
  const std::string Input = PatternBytes(5000);
  TIdCoder Coder;
  EXPECT_EQ(Coder.FeedText(Input), Data(Input.substr(0, 4096)));
  EXPECT_EQ(Coder.ChunkFill(), 904U);
  EXPECT_EQ(Coder.FinishInput(), Data(Input.substr(4096)));
  // `Finishing` stays set after `FinishInput` has returned.
  EXPECT_TRUE(Coder.Finishing());
  EXPECT_EQ(Coder.InputCount().Value(), 5000U);
  EXPECT_EQ(Coder.OutputCount().Value(), 5000U);
  EXPECT_EQ(Coder.ProcessedCount().Value(), 5000U);
}

TEST(CoderBaseTest, ExactlyOneChunkLeavesAnEmptyFinalPiece) {
  const std::string Input = PatternBytes(4096);
  TIdCoder Coder;
  EXPECT_EQ(Coder.FeedText(Input), Data(Input));
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  // Finishing always emits a final data piece, even an empty one.
  EXPECT_EQ(Coder.FinishInput(), "0;");
}

TEST(CoderBaseTest, ShortTextIsHeldWithoutOutput) {
  TIdCoder Coder;
  EXPECT_EQ(Coder.FeedText("abc"), "");
  EXPECT_EQ(Coder.ChunkFill(), 3U);
  EXPECT_EQ(Coder.Chunk().substr(0, 3), "abc");
  // An empty feed changes nothing and adds no output.
  EXPECT_EQ(Coder.FeedText(""), "");
  EXPECT_EQ(Coder.FinishInput(), "0;abc");
}

// Feeds Input in random pieces and records every piece that reaches the data event.
std::vector<std::string> PiecesOf(const std::string& Input, std::uint32_t ChunkSize,
                                  unsigned Seed) {
  // A fresh coder per call, so each split starts from the same state.
  TIdCoder Coder;
  Coder.ResizeChunk(ChunkSize);
  std::vector<std::string> Pieces;
  Coder.SetUseDataEvent(true);
  Coder.SetOnDataReady([&](TIdCoder&, const std::string& Piece) { Pieces.push_back(Piece); });
  std::mt19937 Random(Seed);
  for (std::size_t At = 0; At < Input.size();) {
    // Seed 0 feeds all the input at once. Other seeds draw steps from 0 to 3 chunks, so feeds are
    // sometimes empty and `substr` clamps any step that runs past the end.
    const std::size_t Step =
        Seed == 0 ? Input.size()
                  : std::uniform_int_distribution<std::size_t>(0, 3 * ChunkSize)(Random);
    Coder.FeedText(std::string_view(Input).substr(At, Step));
    At += Step;
  }
  Coder.FinishInput();
  return Pieces;
}

TEST(CoderBaseTest, ChunkingDoesNotDependOnHowInputIsSplit) {
  const std::string Input = PatternBytes(2000);
  for (const std::uint32_t ChunkSize : {1U, 7U, 64U, 1000U}) {
    const std::vector<std::string> Whole = PiecesOf(Input, ChunkSize, 0);
    // One piece per full chunk plus the final one. For chunk 7 that is 285 + 1 = 286 pieces. For
    // chunk 1000 it is 2 + 1, the last piece being empty.
    ASSERT_EQ(Whole.size(), Input.size() / ChunkSize + 1);
    std::string Joined;
    for (const std::string& Piece : Whole)
      Joined += Piece;
    EXPECT_EQ(Joined, Input);
    for (unsigned Seed = 1; Seed <= 5; ++Seed)
      EXPECT_EQ(PiecesOf(Input, ChunkSize, Seed), Whole) << "chunk " << ChunkSize;
  }
}

TEST(CoderBaseTest, AppendLineBreakEndsEveryPieceWithCrLf) {
  TIdCoder Coder;
  Coder.SetAppendLineBreak(true);
  Coder.FeedText("0123456789");
  EXPECT_EQ(Coder.FinishInput(), "0;0123456789\r\n");
  // The output count includes the 2 bytes of CRLF, while the processed count has only the 10 input
  // bytes.
  EXPECT_EQ(Coder.OutputCount().Value(), 12U);
  EXPECT_EQ(Coder.ProcessedCount().Value(), 10U);
}

TEST(CoderBaseTest, PiecesBetweenTwoTakesAreMerged) {
  // 12288 is three full 4096-byte chunks. `FeedText` returns all three as one merged data entry
  // and leaves the queue empty.
  const std::string Input = PatternBytes(12288);
  TIdCoder Coder;
  EXPECT_EQ(Coder.FeedText(Input), Data(Input));
  EXPECT_TRUE(Coder.OutputQueue().IsEmpty());

  TProbeCoder Probe;
  Probe.EmitOutput("one");
  Probe.EmitOutput(std::string("t\0o", 3));
  Probe.EmitOutput("three;");
  // The merge keeps the embedded NUL and the `;` inside the text; only the first `;` separates the
  // kind.
  EXPECT_EQ(Probe.TakeOutput(), Data(std::string("onet\0othree;", 12)));
  EXPECT_EQ(Probe.TakeOutput(), "");
}

// `TakeNextData` removes only the first data piece, returns it without its `0;`, and leaves later
// pieces queued with their prefix.
TEST(CoderBaseTest, TakeNextDataTakesOnePieceWithoutItsKind) {
  TProbeCoder Coder;
  for (const char* Piece : {"first", "second", "third"})
    Coder.EmitOutput(Piece);
  EXPECT_EQ(Coder.TakeNextData(), "first");
  ASSERT_EQ(Coder.OutputQueue().Count(), 2U);
  EXPECT_EQ(Coder.OutputQueue().Strings(0), "0;second");
  EXPECT_EQ(Coder.TakeNextData(), "second");
  EXPECT_EQ(Coder.TakeNextData(), "third");
  EXPECT_EQ(Coder.TakeNextData(), "");
}

// Queue contents, flags, and what each take returns with what it leaves queued.
struct TTakeCase {
  // Shown by `SCOPED_TRACE` when a case fails.
  const char* Name;
  std::vector<std::string> Queue;
  bool DropNotices;
  bool DropData;
  // Selects `TakeOutput` when true, `TakeNextData` when false.
  bool UseTakeOutput;
  std::string Expected;
  // Queue entries expected after the take, in order and with their kind prefixes.
  std::vector<std::string> Left;
};

TEST(CoderBaseTest, NoticesAndDropFlags) {
  // A leading notice is returned whole by `TakeOutput` even with `DropNotices`. `TakeOutput`
  // merges data only up to the next notice. `TakeNextData` stops at a leading notice unless
  // `DropNotices` discards the notices ahead of the data, never those behind it. `DropData`
  // matters only together with `DropNotices`, when the queue is emptied and the result is empty.
  const std::vector<TTakeCase> Cases = {
      {"output returns a notice whole",
       {"7;note", "0;data"},
       false,
       false,
       true,
       "7;note",
       {"0;data"}},
      {"output returns a notice whole with DropNotices",
       {"7;note", "0;data"},
       true,
       false,
       true,
       "7;note",
       {"0;data"}},
      {"output merges data up to a notice",
       {"0;a", "0;b", "9;n", "0;c"},
       false,
       false,
       true,
       "0;ab",
       {"9;n", "0;c"}},
      {"next data stops at a notice",
       {"7;note", "0;data"},
       false,
       false,
       false,
       "",
       {"7;note", "0;data"}},
      {"next data skips notices with DropNotices",
       {"7;n1", "8;n2", "0;data", "9;n3"},
       true,
       false,
       false,
       "data",
       {"9;n3"}},
      {"next data with only notices empties the queue",
       {"7;n1", "8;n2"},
       true,
       false,
       false,
       "",
       {}},
      {"DropData alone changes nothing", {"0;a", "0;b"}, false, true, true, "0;ab", {}},
      {"both drop flags empty the queue (output)", {"0;a", "7;n"}, true, true, true, "", {}},
      {"both drop flags empty the queue (next data)", {"0;a", "7;n"}, true, true, false, "", {}},
      {"empty queue", {}, false, false, true, "", {}},
  };
  for (const TTakeCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TIdCoder Coder;
    // `Add` puts the raw `kind;text` strings into the queue without going through `EmitOutput`.
    for (const std::string& Entry : Case.Queue)
      Coder.OutputQueue().Add(Entry);
    Coder.SetDropNotices(Case.DropNotices);
    Coder.SetDropData(Case.DropData);
    EXPECT_EQ(Case.UseTakeOutput ? Coder.TakeOutput() : Coder.TakeNextData(), Case.Expected);
    std::vector<std::string> Left;
    for (std::size_t I = 0; I < Coder.OutputQueue().Count(); ++I)
      Left.push_back(Coder.OutputQueue().Strings(I));
    EXPECT_EQ(Left, Case.Left);
  }
}

TEST(CoderBaseTest, DataEventReceivesPiecesInsteadOfTheQueue) {
  TIdCoder Coder;
  // Chunk 4 with 10 bytes: `abcd` and `efgh` reach the event during the feed and `ij` at the
  // finish.
  Coder.ResizeChunk(4);
  Coder.SetUseDataEvent(true);
  std::vector<std::string> Seen;
  TIdCoder* Sender = nullptr;
  Coder.SetOnDataReady([&](TIdCoder& From, const std::string& Piece) {
    Sender = &From;
    Seen.push_back(Piece);
  });
  // With the data event on, pieces go to the handler instead of the queue, so both calls return
  // nothing.
  EXPECT_EQ(Coder.FeedText("abcdefghij"), "");
  EXPECT_EQ(Coder.FinishInput(), "");
  EXPECT_EQ(Seen, (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(Sender, &Coder);
  EXPECT_TRUE(Coder.OutputQueue().IsEmpty());

  // Unset, the pieces are lost but still counted.
  TIdCoder Lossy;
  // No handler is set, so each piece is counted and then lost.
  Lossy.SetUseDataEvent(true);
  Lossy.FeedText("abc");
  EXPECT_EQ(Lossy.FinishInput(), "");
  EXPECT_EQ(Lossy.OutputCount().Value(), 3U);
  EXPECT_TRUE(Lossy.OutputQueue().IsEmpty());
}

TEST(CoderBaseTest, FailingDataEventKeepsWhatWasHeldAndQueued) {
  TIdCoder Coder;
  Coder.ResizeChunk(4);
  // Queued before the event is switched on, to show that a failing handler leaves earlier entries
  // alone.
  Coder.OutputQueue().Add("0;earlier");
  Coder.SetUseDataEvent(true);
  Coder.SetOnDataReady([](TIdCoder&, const std::string&) { throw test::ETestFailure(); });
  // The handler throws on the first chunk. The input count already has all 8 bytes, yet only
  // `abcd` was copied in and stays held. The queue keeps `0;earlier`.
  EXPECT_THROW(Coder.FeedText("abcdefgh"), test::ETestFailure);
  EXPECT_EQ(Coder.InputCount().Value(), 8U);
  EXPECT_EQ(Coder.ChunkFill(), 4U);
  EXPECT_EQ(Coder.Chunk().substr(0, 4), "abcd");
  ASSERT_EQ(Coder.OutputQueue().Count(), 1U);
  EXPECT_EQ(Coder.OutputQueue().Strings(0), "0;earlier");
}

TEST(CoderBaseTest, ApplyChunkSizeGrowsButNeverShrinksTheBuffer) {
  TProbeCoder Coder;
  Coder.FeedText("held");
  // Changing the chunk size discards the 4 held bytes, so the fill drops to 0.
  Coder.ApplyChunkSize(8192);
  EXPECT_EQ(Coder.Chunk().size(), 8192U);
  EXPECT_EQ(Coder.ChunkSize(), 8192U);
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  Coder.FeedText("held again");
  // Shrinking sets the chunk size to 16 but keeps the 8192-byte buffer.
  Coder.ApplyChunkSize(16);
  EXPECT_EQ(Coder.Chunk().size(), 8192U);
  EXPECT_EQ(Coder.ChunkSize(), 16U);
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  // 18 bytes against a 16-byte chunk: one piece of 16 comes out and `XY` stay held.
  EXPECT_EQ(Coder.FeedText("0123456789abcdefXY"), "0;0123456789abcdef");
}

// A chunk of one digest block is held in the coder itself; the 4096 bytes of the whole buffer
// are taken only when a larger chunk is first filled or the whole buffer is looked at, and
// then keep the bytes already held.
TEST(CoderBaseTest, ChunkStorageIsTakenWhenFirstNeeded) {
  {
    // The probe allocation must raise the live count; if it does not, counting is off and the
    // checks below would be meaningless.
    const std::int64_t Probe = test::LiveAllocations();
    const auto Block = std::make_unique<int>(0);
    // A memory checker such as valgrind puts its own operator new in place of the counting
    // one.
    if (test::LiveAllocations() == Probe)
      GTEST_SKIP() << "allocations are not counted in this run";
  }
  // 65 bytes: 63 fit under a 64-byte chunk, and the last 2 fill the chunk and spill 1 byte past
  // it.
  const std::string Input = PatternBytes(65);
  const std::string_view Held = std::string_view(Input).substr(0, 63);
  const std::int64_t Before = test::LiveAllocations();
  {
    TProbeCoder Small;
    // 64 bytes fit the inline block, so the feed below allocates nothing.
    Small.ApplyChunkSize(64);
    EXPECT_EQ(Small.FeedText(Held), "");
    EXPECT_EQ(test::LiveAllocations(), Before);
    // Looking at the whole buffer makes it allocate 4096 bytes, raising the live count by one, and
    // the 63 held bytes are copied into it.
    EXPECT_EQ(Small.Chunk().size(), 4096U);
    EXPECT_EQ(Small.Chunk().substr(0, Held.size()), Held);
    EXPECT_EQ(test::LiveAllocations(), Before + 1);
    // The bytes held before the look are coded with those fed after it.
    EXPECT_EQ(Small.FeedText(std::string_view(Input).substr(63)), Data(Input.substr(0, 64)));
    EXPECT_EQ(Small.FinishInput(), Data(Input.substr(64)));
  }
  // Leaving the scope frees the buffer, so the count returns to its start.
  EXPECT_EQ(test::LiveAllocations(), Before);
  {
    TIdCoder Large;
    // A default 4096-byte coder allocates nothing at construction, only on its first feed.
    EXPECT_EQ(test::LiveAllocations(), Before);
    EXPECT_EQ(Large.FeedText(Held), "");
    EXPECT_EQ(test::LiveAllocations(), Before + 1);
    EXPECT_EQ(Large.FinishInput(), Data(std::string(Held)));
  }
  {
    // Growing past the inline block takes the buffer at once, as lengthening it does.
    TProbeCoder Grown;
    // 65 bytes exceed the inline block, so the buffer is taken at once.
    Grown.ApplyChunkSize(65);
    EXPECT_EQ(test::LiveAllocations(), Before + 1);
    Grown.ApplyChunkSize(5000);
    EXPECT_EQ(Grown.Chunk().size(), 5000U);
    // 65 bytes stay under the 5000-byte chunk and are held.
    EXPECT_EQ(Grown.FeedText(Input), "");
    EXPECT_EQ(Grown.FinishInput(), Data(Input));
  }
  EXPECT_EQ(test::LiveAllocations(), Before);
}

TEST(CoderBaseTest, ChunkSizesOutsideTheRangeAreRefusedBeforeAnythingChanges) {
  TProbeCoder Coder;
  Coder.FeedText("abc");
  // After every refusal, size, fill and buffer must be what they were, so the 3 held bytes
  // survive.
  const auto Check = [&Coder] {
    EXPECT_EQ(Coder.ChunkSize(), 4096U);
    EXPECT_EQ(Coder.ChunkFill(), 3U);
    EXPECT_EQ(Coder.Chunk().size(), 4096U);
  };
  // The values tried are -1 and 0 for `ApplyChunkSize`, and 2^31, 2^32 - 1 and 0 for
  // `ResizeChunk`.
  EXPECT_THROW(Coder.ApplyChunkSize(-1), ERangeError);
  Check();
  EXPECT_THROW(Coder.ApplyChunkSize(0), ERangeError);
  Check();
  EXPECT_THROW(Coder.ResizeChunk(0x80000000U), ERangeError);
  Check();
  EXPECT_THROW(Coder.ResizeChunk(0xFFFFFFFFU), ERangeError);
  Check();
  EXPECT_THROW(Coder.ResizeChunk(0), ERangeError);
  Check();
  try {
    Coder.ResizeChunk(0);
  } catch (const Exception& E) {
    // The exception carries its own message and class name.
    EXPECT_EQ(E.Message(), "Range check error");
    EXPECT_STREQ(E.ClassName(), "ERangeError");
  }
}

TEST(CoderBaseTest, ResetDropsHeldBytesAndQueueButKeepsSettingsAndCounters) {
  TIdCoder Coder;
  Coder.ResizeChunk(64);
  Coder.SetAppendLineBreak(true);
  Coder.SetDropNotices(true);
  Coder.AssignParam("param");
  // 100 bytes with chunk 64 and a finish, then 100 more: 64 are coded and 36 stay held before
  // `Reset`.
  Coder.FeedText(PatternBytes(100));
  Coder.FinishInput();
  Coder.FeedText(PatternBytes(100));
  Coder.OutputQueue().Add("0;waiting");
  ASSERT_EQ(Coder.ChunkFill(), 36U);
  Coder.Reset();
  EXPECT_EQ(Coder.ChunkFill(), 0U);
  EXPECT_TRUE(Coder.OutputQueue().IsEmpty());
  EXPECT_FALSE(Coder.Finishing());
  EXPECT_EQ(Coder.ChunkSize(), 64U);
  EXPECT_TRUE(Coder.AppendLineBreak());
  EXPECT_TRUE(Coder.DropNotices());
  EXPECT_EQ(Coder.ParamText(), "param");
  // Counters survive `Reset`: both feeds of 100 bytes are still counted.
  EXPECT_EQ(Coder.InputCount().Value(), 200U);
  // The final piece is empty, but `AppendLineBreak` is kept, so it is just CRLF.
  EXPECT_EQ(Coder.FinishInput(), "0;\r\n");
}

TEST(CoderBaseTest, InputAfterFinishingPassesThrough) {
  TIdCoder Coder;
  Coder.FeedText("one");
  EXPECT_EQ(Coder.FinishInput(), "0;one");
  // Once finished, the coder takes new input and finishes it as a separate piece.
  Coder.FeedText("two");
  EXPECT_EQ(Coder.FinishInput(), "0;two");
}

TEST(CoderBaseTest, AutoFinishFinishesEveryFeed) {
  TIdCoder Coder;
  Coder.SetAutoFinish(true);
  // Every feed is finished at once, so even 3 bytes below the chunk size come straight back.
  EXPECT_EQ(Coder.FeedText("abc"), "0;abc");
  EXPECT_EQ(Coder.FeedText("de"), "0;de");
}

TEST(CoderBaseTest, AddToCounter64CarriesAndWrapsToZero) {
  struct TCase {
    TCounter64 Start;
    std::uint32_t Amount;
    TCounter64 Expected;
  };
  // Braces list `Low` then `High`, as the first case shows: 0xFFFFFFFF + 1 becomes {0, 1} by
  // carrying into `High`.
  const TCase Cases[] = {
      {{0xFFFFFFFF, 0}, 1, {0, 1}},
      {{0x80000000, 0}, 1, {0x80000001, 0}},
      {{0xFFFFFFFF, 0xFFFFFFFF}, 1, {0, 0}},
      {{0xFFFFFFF0, 0xFFFFFFFF}, 0x20, {0, 0}}, // no remainder: past 2^64 - 1 is 0
      {{0xFFFFFFF0, 7}, 0x20, {0x10, 8}},
      {{5, 9}, 0, {5, 9}},
  };
  for (const TCase& Case : Cases) {
    TCounter64 Counter = Case.Start;
    AddToCounter64(Counter, Case.Amount);
    EXPECT_EQ(Counter.Low, Case.Expected.Low);
    EXPECT_EQ(Counter.High, Case.Expected.High);
  }
}

TEST(CoderBaseTest, CountProcessedAddsThroughTheCounter) {
  TProbeCoder Coder;
  // 0xFFFFFFFF + 2 = 2^32 + 1, so the carry leaves 1 in `High` and 1 in `Low`.
  Coder.CountProcessed(0xFFFFFFFF);
  Coder.CountProcessed(2);
  EXPECT_EQ(Coder.ProcessedCount().High, 1U);
  EXPECT_EQ(Coder.ProcessedCount().Low, 1U);
}

// A derived coder whose chunk step forgets to empty the chunk must not stall the feed.
class TStuckCoder : public TIdCoder {
protected:
  // Does nothing, so the chunk stays full after every step.
  void CodeChunk() override {}
};

TEST(CoderBaseTest, ChunkStepThatLeavesTheChunkFullIsAnError) {
  TStuckCoder Coder;
  Coder.ResizeChunk(4);
  // With chunk 4, the second 4 bytes find the chunk still full; the feed throws instead of
  // looping.
  EXPECT_THROW(Coder.FeedText("abcdefgh"), ERangeError);
}

TEST(CoderBaseTest, OwnerDestroysItsComponents) {
  auto Owner = std::make_unique<TComponent>();
  // Raw `new`: from here on the owner holds this coder and frees it.
  auto* Owned = new TIdCoder(Owner.get());
  EXPECT_EQ(Owned->Owner(), Owner.get());
  ASSERT_EQ(Owner->ComponentCount(), 1U);
  EXPECT_EQ(Owner->Components(0), Owned);
  Owner.reset(); // frees Owned; a leak or double free shows under the sanitizers

  TComponent Keeper;
  // Deleting the coder removes it from the owner's list, so `Keeper`'s destructor does not free it
  // a second time.
  delete new TIdCoder(&Keeper); // destroyed first: leaves the owner's list
  EXPECT_EQ(Keeper.ComponentCount(), 0U);
  // With the list empty, index 0 is out of range and throws `EListError`.
  EXPECT_THROW(Keeper.Components(0), EListError);
}

} // namespace
} // namespace md5b64
