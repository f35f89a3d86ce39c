// SPDX-License-Identifier: MIT
#include "front_end/SumJobs.h"

#include <system_error>
#include <utility>

namespace md5b64 {

namespace {

// Steps that may wait for each thread: enough that a small file finishing early does not
// leave a thread idle behind a large one, few enough that memory stays small.
constexpr std::size_t StepsPerThread = 4;

} // namespace

TSumJobs::TSumJobs(std::size_t Threads, TSumForm Form, std::uint64_t PartSize)
    : FThreads(Threads == 0 ? 1 : Threads), FWindow(FThreads * StepsPerThread),
      FReader(Form, PartSize), FForm(Form), FPartSize(PartSize) {}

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
    FQueue.push_back(Work);
    // Workers are started as work comes, up to the number asked for.
    if (FWorkers.size() < FThreads) {
      try {
        FWorkers.emplace_back([this] { Worker(); });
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

void TSumJobs::Worker() {
  TSumReader Reader(FForm, FPartSize);
  for (;;) {
    std::shared_ptr<TWork> Work;
    {
      std::unique_lock<std::mutex> Guard(FLock);
      FWorkReady.wait(Guard, [this] { return FStopping || !FQueue.empty(); });
      if (FStopping)
        return;
      Work = std::move(FQueue.front());
      FQueue.pop_front();
    }
    TSumResult Result;
    std::exception_ptr Failure;
    try {
      Result.Error = Reader.Digest(Work->Name, Result.Text, Result.Opened);
    } catch (...) {
      Failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> Guard(FLock);
      Work->Result = std::move(Result);
      Work->Failure = Failure;
      Work->Done = true;
    }
    FWorkDone.notify_all();
  }
}

} // namespace md5b64
