// SPDX-License-Identifier: MIT
#include "front_end/SumJobs.h"

#include "platform/internal/OsFiles.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace md5b64 {

namespace {

// Steps that may wait for each thread: enough that every lane of every thread has a file
// and a small file finishing early does not leave a lane idle behind a large one, few
// enough that memory stays small.
constexpr std::size_t StepsPerThread = 2 * SumLaneCount;

} // namespace

TSumJobs::TSumJobs(std::size_t Threads, TSumForm Form, std::uint64_t PartSize, bool ReadAhead)
    : FThreads(Threads == 0 ? 1 : Threads), FWindow(FThreads * StepsPerThread),
      FReader(Form, PartSize,
              ReadAhead ? std::optional<std::uint64_t>(SumReadAheadAfter) : std::nullopt),
      FForm(Form), FPartSize(PartSize) {
  // Room for every worker, so that adding one never moves the others.
  FWorkers.reserve(FThreads);
}

TSumJobs::~TSumJobs() {
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    FStopping = true;
  }
  FWorkReady.notify_all();
  for (std::thread& Thread : FWorkers)
    Thread.join();
}

void TSumJobs::Add(std::function<void()> Step) {
  Push(TStep{nullptr, [Run = std::move(Step)](const TSumResult&) { Run(); }});
}

void TSumJobs::Add(const std::string& Name, std::function<void(const TSumResult&)> Step) {
  if (FThreads == 1 || Name == "-") {
    // Standard input is read in its turn, after everything before it has gone out.
    Drain();
    TSumResult Result;
    Result.Error = FReader.Digest(Name, Result.Text, Result.Opened);
    Step(Result);
    return;
  }
  auto Work = std::make_shared<TWork>();
  Work->Name = Name;
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    if (FFailed) {
      // A worker failed: this work fails with it, in its turn.
      Work->Failure = FFailed;
      Work->Done = true;
      FSteps.push_back(TStep{std::move(Work), std::move(Step)});
      return;
    }
    FQueue.push_back(Work);
    // Workers are started as work comes that no idle one can take, up to the number asked
    // for.
    if (FWorkers.size() < FThreads && FQueue.size() > FIdle) {
      try {
        // ETags have their lanes within each file.
        if (FForm == TSumForm::ETag)
          FWorkers.emplace_back([this] { Worker(); });
        else
          FWorkers.emplace_back([this] { LaneWorker(); });
      } catch (const std::system_error&) {
        // The system has no thread more: the ones there are go on with the work.
        if (FWorkers.empty()) {
          FQueue.pop_back();
          Work->Result.Error = FReader.Digest(Name, Work->Result.Text, Work->Result.Opened);
          Work->Done = true;
        }
      }
    }
  }
  FWorkReady.notify_one();
  Push(TStep{std::move(Work), std::move(Step)});
}

void TSumJobs::Push(TStep Step) {
  if (FThreads == 1 && FSteps.empty()) {
    Step.Run(TSumResult{});
    return;
  }
  FSteps.push_back(std::move(Step));
  while (FSteps.size() > FWindow)
    RunOldest();
}

void TSumJobs::Drain() {
  while (!FSteps.empty())
    RunOldest();
}

void TSumJobs::RunOldest() {
  TStep Step = std::move(FSteps.front());
  FSteps.pop_front();
  if (!Step.Work) {
    Step.Run(TSumResult{});
    return;
  }
  {
    std::unique_lock<std::mutex> Guard(FLock);
    FWorkDone.wait(Guard, [&] { return Step.Work->Done; });
  }
  if (Step.Work->Failure)
    std::rethrow_exception(Step.Work->Failure);
  Step.Run(Step.Work->Result);
}

std::vector<std::shared_ptr<TSumJobs::TWork>> TSumJobs::TakeWork(std::size_t Free, bool Wait) {
  std::vector<std::shared_ptr<TWork>> Taken;
  std::unique_lock<std::mutex> Guard(FLock);
  if (Wait) {
    ++FIdle;
    FWorkReady.wait(Guard, [this] { return FStopping || !FQueue.empty(); });
    --FIdle;
  }
  if (FStopping)
    return Taken;
  // A fair share, so that a few files are spread over the threads.
  const std::size_t Share = (FQueue.size() + FWorkers.size() - 1) / FWorkers.size();
  for (std::size_t Count = std::min(Free, Share); Count > 0; --Count) {
    Taken.push_back(std::move(FQueue.front()));
    FQueue.pop_front();
  }
  return Taken;
}

void TSumJobs::Complete(TWork& Work, TSumResult Result, std::exception_ptr Failure) {
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    Work.Result = std::move(Result);
    Work.Failure = std::move(Failure);
    Work.Done = true;
  }
  FWorkDone.notify_all();
}

void TSumJobs::LaneWorker() {
  struct TSlot {
    std::shared_ptr<TWork> Work;
    TOsInputFile File;
  };
  std::vector<TSlot> Slots(SumLaneCount);
  std::size_t Busy = 0;
  std::exception_ptr Failure;
  try {
    TMD5Lanes Lanes(SumLaneCount);
    // Left unwritten, so that only the pages of lanes in use become resident.
    const std::unique_ptr<char[]> Buffer(new char[SumLaneCount * SumLaneReadSize]);
    for (;;) {
      // Free lanes take new files; with none busy this waits for one.
      for (std::shared_ptr<TWork>& Work : TakeWork(SumLaneCount - Busy, Busy == 0)) {
        TOsInputFile File;
        if (const int Error = OsOpenInputFile(Work->Name, File); Error != 0) {
          Complete(*Work, TSumResult{{}, Error, false});
          continue;
        }
        for (std::size_t Lane = 0; Lane < SumLaneCount; ++Lane)
          if (!Slots[Lane].Work) {
            Lanes.Reset(Lane);
            Slots[Lane] = TSlot{std::move(Work), File};
            ++Busy;
            break;
          }
      }
      if (Busy == 0) {
        const std::lock_guard<std::mutex> Guard(FLock);
        if (FStopping)
          return;
        continue;
      }
      const char* From[SumLaneCount] = {};
      std::size_t Got[SumLaneCount] = {};
      for (std::size_t Lane = 0; Lane < SumLaneCount; ++Lane) {
        TSlot& Slot = Slots[Lane];
        if (!Slot.Work)
          continue;
        char* Into = Buffer.get() + Lane * SumLaneReadSize;
        const int Error = OsReadInputFile(Slot.File, Into, SumLaneReadSize, Got[Lane]);
        if (Error == 0 && Got[Lane] != 0) {
          From[Lane] = Into;
          continue;
        }
        // The end of the file, or a read that failed: the lane's file is done.
        Got[Lane] = 0;
        TSumResult Result{{}, Error, true};
        if (Error == 0) {
          const TDigestBytes Digest = Lanes.Finish(Lane);
          Result.Text = FForm == TSumForm::Hex ? DigestToHex(Digest) : DigestToBase64(Digest);
        }
        OsCloseInputFile(Slot.File);
        Complete(*Slot.Work, std::move(Result));
        Slot = TSlot{};
        --Busy;
      }
      FeedLanes(Lanes, From, Got, SumLaneCount);
    }
  } catch (...) {
    Failure = std::current_exception();
  }
  // What this thread held fails with it; the program reports the failure in its turn.
  for (TSlot& Slot : Slots)
    if (Slot.Work) {
      OsCloseInputFile(Slot.File);
      Complete(*Slot.Work, TSumResult{}, Failure);
    }
  if (Failure)
    Abandon(Failure);
}

void TSumJobs::Abandon(const std::exception_ptr& Failure) {
  std::deque<std::shared_ptr<TWork>> Left;
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    FFailed = Failure;
    Left.swap(FQueue);
  }
  for (const std::shared_ptr<TWork>& Work : Left)
    Complete(*Work, TSumResult{}, Failure);
}

void TSumJobs::Worker() {
  std::optional<TSumReader> Reader;
  try {
    Reader.emplace(FForm, FPartSize);
  } catch (...) {
    Abandon(std::current_exception());
    return;
  }
  for (;;) {
    std::shared_ptr<TWork> Work;
    {
      std::unique_lock<std::mutex> Guard(FLock);
      ++FIdle;
      FWorkReady.wait(Guard, [this] { return FStopping || !FQueue.empty(); });
      --FIdle;
      if (FStopping)
        return;
      Work = std::move(FQueue.front());
      FQueue.pop_front();
    }
    TSumResult Result;
    std::exception_ptr Failure;
    try {
      Result.Error = Reader->Digest(Work->Name, Result.Text, Result.Opened);
    } catch (...) {
      Failure = std::current_exception();
    }
    Complete(*Work, std::move(Result), std::move(Failure));
  }
}

} // namespace md5b64
