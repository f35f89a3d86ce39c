// SPDX-License-Identifier: MIT
#include "md5b64sum/Jobs.h"

#include "platform/internal/OsFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

namespace md5b64 {

namespace {

// Steps that may wait for each thread: enough that every lane of every thread has a file
// and a small file finishing early does not leave a lane idle behind a large one, few
// enough that memory stays small.
constexpr std::size_t StepsPerThread = 2 * SumLaneCount;

// Descriptors left to the rest of the program: the standard three, a list, the file read on
// the calling thread, and a few for the system's libraries.
constexpr std::size_t ReservedFiles = 8;

// How long a worker waits for a file to close before it looks again.
constexpr std::chrono::milliseconds DescriptorWait(20);

bool IsOutOfDescriptors(int Error) noexcept {
  return Error == EMFILE || Error == ENFILE;
}

} // namespace

TSumJobs::TSumJobs(std::size_t Threads, TSumForm Form, const TETagRule& Rule, bool ReadAhead,
                   std::size_t OpenFileLimit, TSumAlgorithm Algorithm,
                   const TSumMultipart& Multipart)
    : FThreads(Threads == 0 ? 1 : Threads),
      FReader(Form, Rule,
              ReadAhead ? std::optional<std::uint64_t>(SumReadAheadAfter) : std::nullopt,
              Multipart),
      FForm(Form), FRule(Rule), FAlgorithm(Algorithm), FMultipart(Multipart) {
  const std::size_t Limit = OpenFileLimit != 0 ? OpenFileLimit : OsOpenFileLimit();
  const std::size_t Free = Limit > ReservedFiles + 1 ? Limit - ReservedFiles : 1;
  // Each worker holds at least one file: no more workers than files they may hold.
  FThreads = std::min(FThreads, Free);
  FFilesPerThread = std::clamp<std::size_t>(Free / FThreads, 1, SumLaneCount);
  FWindow = FThreads * StepsPerThread;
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
  Add(std::make_shared<const std::string>(Name), std::move(Step));
}

void TSumJobs::Add(std::shared_ptr<const std::string> Name,
                   std::function<void(const TSumResult&)> Step) {
  Add(std::move(Name), FAlgorithm, std::move(Step));
}

void TSumJobs::Add(std::shared_ptr<const std::string> SharedName, TSumAlgorithm Algorithm,
                   std::function<void(const TSumResult&)> Step) {
  const std::string& Name = *SharedName;
  if (FThreads == 1 || Name == "-") {
    // Standard input is read in its turn, after everything before it has gone out.
    Drain();
    TSumResult Result;
    Result.Error = FReader.Digest(Name, Algorithm, Result.Digest, Result.Opened, Result.PartSize);
    Step(Result);
    return;
  }
  auto Work = std::make_shared<TWork>();
  Work->Name = std::move(SharedName);
  Work->Algorithm = Algorithm;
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
        // ETags have their lanes within each file; the lanes are MD5's.
        if (FForm == TSumForm::ETag || FAlgorithm != TSumAlgorithm::MD5)
          FWorkers.emplace_back([this] { Worker(); });
        else
          FWorkers.emplace_back([this] { LaneWorker(); });
      } catch (const std::system_error&) {
        // The system has no thread more: the ones there are go on with the work.
        if (FWorkers.empty()) {
          FQueue.pop_back();
          Work->Result.Error = FReader.Digest(Name, Algorithm, Work->Result.Digest,
                                              Work->Result.Opened, Work->Result.PartSize);
          Work->Done = true;
        }
      }
    }
  }
  FWorkReady.notify_one();
  Push(TStep{std::move(Work), std::move(Step)});
}

void TSumJobs::AddSearch(const std::shared_ptr<const std::string>& Name,
                         const TListedDigest& Listed,
                         const std::function<void(const TSumResult&)>& Step) {
  AddSearch(Name, TSumAlgorithm::MD5, Listed, Step);
}

void TSumJobs::AddSearch(const std::shared_ptr<const std::string>& Name, TSumAlgorithm Algorithm,
                         const TListedDigest& Listed,
                         const std::function<void(const TSumResult&)>& Step) {
  Drain();
  TSumResult Result;
  Result.Error = FReader.SearchComposite(*Name, Algorithm, Listed, Result.Digest, Result.Opened,
                                         Result.PartSize);
  Step(Result);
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
  // Room first: nothing taken off the queue may be lost.
  Taken.reserve(std::min(Free, Share));
  for (std::size_t Count = std::min(Free, Share); Count > 0; --Count) {
    Taken.push_back(std::move(FQueue.front()));
    FQueue.pop_front();
  }
  return Taken;
}

void TSumJobs::Complete(TWork& Work, const TSumResult& Result, std::exception_ptr Failure) {
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    Work.Result = Result;
    Work.Failure = std::move(Failure);
    Work.Done = true;
  }
  FWorkDone.notify_all();
}

void TSumJobs::FileOpened() {
  const std::lock_guard<std::mutex> Guard(FLock);
  ++FOpenFiles;
}

void TSumJobs::FileClosed() {
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    --FOpenFiles;
  }
  FFileDone.notify_all();
}

bool TSumJobs::WorkersHoldFiles() {
  const std::lock_guard<std::mutex> Guard(FLock);
  return FOpenFiles != 0;
}

void TSumJobs::WaitForAFileToClose() {
  std::unique_lock<std::mutex> Guard(FLock);
  // Timed: the count may have fallen before this, and a lane's file may close unseen.
  const std::size_t Open = FOpenFiles;
  FFileDone.wait_for(Guard, DescriptorWait, [&] { return FStopping || FOpenFiles < Open; });
}

void TSumJobs::LaneWorker() {
  struct TSlot {
    std::shared_ptr<TWork> Work;
    TOsInputFile File;
  };
  std::vector<TSlot> Slots;
  std::size_t Busy = 0;
  // Works whose open found no descriptor free, tried again first. Room for all that this
  // worker may hold is made up front: a work once taken must not be lost to a failure.
  std::vector<std::shared_ptr<TWork>> Waiting;
  std::exception_ptr Failure;
  try {
    Slots.resize(SumLaneCount);
    Waiting.reserve(FFilesPerThread);
    TMD5Lanes Lanes(SumLaneCount);
    // Left unwritten, so that only the pages of lanes in use become resident.
    const std::unique_ptr<char[]> Buffer(new char[SumLaneCount * SumLaneReadSize]);
    // Opens Work into a free lane; false when it must wait for a descriptor.
    // For the other checksums among MD5s (a list's tagged lines), read whole in turn.
    std::optional<TSumReader> Other;
    const auto Open = [&](std::shared_ptr<TWork>& Work) {
      if (Work->Algorithm != TSumAlgorithm::MD5) {
        // Taken off the queue and held by no lane: it completes here, whatever happens.
        TSumResult Result;
        std::exception_ptr Failed;
        try {
          if (!Other)
            Other.emplace(FForm, FRule, std::nullopt, FMultipart);
          Result.Error = Other->Digest(*Work->Name, Work->Algorithm, Result.Digest, Result.Opened,
                                       Result.PartSize);
        } catch (...) {
          Failed = std::current_exception();
        }
        Complete(*Work, Result, std::move(Failed));
        return true;
      }
      TOsInputFile File;
      const int Error = OsOpenInputFile(*Work->Name, File);
      // Out of descriptors while this worker or another holds files: one of them will end.
      if (IsOutOfDescriptors(Error) && (Busy != 0 || WorkersHoldFiles()))
        return false;
      if (Error != 0) {
        Complete(*Work, TSumResult{{}, Error, false});
        return true;
      }
      FileOpened();
      for (std::size_t Lane = 0; Lane < SumLaneCount; ++Lane)
        if (!Slots[Lane].Work) {
          Lanes.Reset(Lane);
          Slots[Lane] = TSlot{std::move(Work), File};
          ++Busy;
          break;
        }
      return true;
    };
    for (;;) {
      // Free lanes take new files; with none busy and none waiting this waits for one.
      const std::size_t Held = Busy + Waiting.size();
      std::vector<std::shared_ptr<TWork>> Taken;
      if (Held < FFilesPerThread)
        Taken = TakeWork(FFilesPerThread - Held, Held == 0);
      std::size_t Kept = 0;
      for (std::shared_ptr<TWork>& Work : Waiting)
        if (!Open(Work))
          Waiting[Kept++] = std::move(Work);
      Waiting.erase(Waiting.begin() + static_cast<std::ptrdiff_t>(Kept), Waiting.end());
      for (std::shared_ptr<TWork>& Work : Taken)
        if (!Open(Work))
          Waiting.push_back(std::move(Work));
      {
        const std::lock_guard<std::mutex> Guard(FLock);
        if (FStopping) {
          // The program ends early (it is failing): what is held is given up below.
          if (Busy != 0 || !Waiting.empty())
            break;
          return;
        }
      }
      if (Busy == 0 && !Waiting.empty())
        WaitForAFileToClose();
      if (Busy == 0)
        continue;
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
        if (Error == 0)
          Result.Digest.Bytes = Lanes.Finish(Lane);
        OsCloseInputFile(Slot.File);
        FileClosed();
        Complete(*Slot.Work, Result);
        Slot = TSlot{};
        --Busy;
      }
      FeedLanes(Lanes, From, Got, SumLaneCount);
    }
  } catch (...) {
    Failure = std::current_exception();
  }
  // What this thread held fails with it; the program reports the failure in its turn. When
  // it was stopped, nothing waits for these any more.
  for (TSlot& Slot : Slots)
    if (Slot.Work) {
      OsCloseInputFile(Slot.File);
      FileClosed();
      Complete(*Slot.Work, TSumResult{}, Failure);
    }
  for (const std::shared_ptr<TWork>& Work : Waiting)
    Complete(*Work, TSumResult{}, Failure);
  if (Failure)
    Abandon(Failure);
}

void TSumJobs::Abandon(const std::exception_ptr& Failure) {
  // In place, with no memory of its own: the failure may be that memory ran out.
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    FFailed = Failure;
    for (const std::shared_ptr<TWork>& Work : FQueue) {
      Work->Failure = Failure;
      Work->Done = true;
    }
    FQueue.clear();
  }
  FWorkDone.notify_all();
}

void TSumJobs::Worker() {
  std::optional<TSumReader> Reader;
  try {
    Reader.emplace(FForm, FRule, std::nullopt, FMultipart);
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
      Result.Error = Reader->Digest(*Work->Name, Work->Algorithm, Result.Digest, Result.Opened,
                                    Result.PartSize);
    } catch (...) {
      Failure = std::current_exception();
    }
    Complete(*Work, Result, std::move(Failure));
  }
}

} // namespace md5b64
