// SPDX-License-Identifier: MIT
// Files digested on several threads while the results go out in the order they were asked
// for.
#ifndef MD5B64_MD5B64SUM_JOBS_H
#define MD5B64_MD5B64SUM_JOBS_H

#include "md5b64sum/Input.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace md5b64 {

/// What reading one file gave: its digest, or the error of the open or the read.
struct TSumResult {
  TSumDigest Digest;
  int Error = 0;
  bool Opened = false;
  /// For a searched ETag, the part size that gave it (0 when none did).
  std::uint64_t PartSize = 0;
};

/// Runs steps in the order they are added. A step may wait for the digest of a file, which
/// a worker thread computes meanwhile; the steps themselves all run on the calling thread,
/// so that whatever they write comes out in order. At most a few steps per thread wait at
/// a time: adding more first runs the oldest.
class TSumJobs {
public:
  /// Threads workers at most (1: every digest is computed on the calling thread, when its
  /// step is added). ReadAhead: what the calling thread digests (standard input, or every
  /// file with one thread) it reads on a second thread meanwhile, past its first
  /// SumReadAheadAfter bytes. The workers together hold open fewer files than
  /// OpenFileLimit (0: the limit the system sets the process), and fewer threads run where
  /// that leaves too few; a file that finds no descriptor free waits for one of theirs.
  /// Algorithm: the checksum of the files added without one; Multipart: how the checksums
  /// other than MD5 are made (TSumMultipart).
  TSumJobs(std::size_t Threads, TSumForm Form, const TETagRule& Rule, bool ReadAhead = false,
           std::size_t OpenFileLimit = 0, TSumAlgorithm Algorithm = TSumAlgorithm::MD5,
           const TSumMultipart& Multipart = {});
  ~TSumJobs();
  TSumJobs(const TSumJobs&) = delete;
  TSumJobs& operator=(const TSumJobs&) = delete;

  /// Adds a step that needs no digest.
  void Add(std::function<void()> Step);
  /// Adds a step that gets the digest of Name. Standard input ("-") is read on this thread
  /// once every step before it has run.
  void Add(const std::string& Name, std::function<void(const TSumResult&)> Step);
  /// The same with the name shared rather than copied: a list's name may be very long.
  void Add(std::shared_ptr<const std::string> Name, std::function<void(const TSumResult&)> Step);
  /// The same with the checksum Algorithm rather than the jobs' own.
  void Add(std::shared_ptr<const std::string> Name, TSumAlgorithm Algorithm,
           std::function<void(const TSumResult&)> Step);
  /// Adds a step that gets the search of Name for the multipart ETag Listed, whatever the
  /// form (TSumReader::SearchETag). It runs on this thread, in its turn: its lanes are the
  /// parts of one file.
  void AddSearch(const std::shared_ptr<const std::string>& Name, const TListedDigest& Listed,
                 const std::function<void(const TSumResult&)>& Step);
  /// The same for a composite checksum of Algorithm (TSumReader::SearchComposite).
  void AddSearch(const std::shared_ptr<const std::string>& Name, TSumAlgorithm Algorithm,
                 const TListedDigest& Listed, const std::function<void(const TSumResult&)>& Step);
  /// The threads a large file's CRC read on this thread may be computed on.
  void SetPieceThreads(std::size_t Threads) noexcept { FReader.SetPieceThreads(Threads); }
  /// Runs every step added so far.
  void Drain();

private:
  struct TWork {
    std::shared_ptr<const std::string> Name;
    TSumAlgorithm Algorithm = TSumAlgorithm::MD5;
    TSumResult Result;
    bool Done = false;
    std::exception_ptr Failure;
  };
  struct TStep {
    std::shared_ptr<TWork> Work; // null for a step with no digest
    std::function<void(const TSumResult&)> Run;
  };

  void Push(TStep Step);
  void RunOldest();
  void Worker();
  /// A worker that reads several files at once and digests them side by side in lanes.
  void LaneWorker();
  /// Up to Free works from the queue, fewer when other workers can share them; waits for
  /// one when Wait.
  std::vector<std::shared_ptr<TWork>> TakeWork(std::size_t Free, bool Wait);
  void Complete(TWork& Work, const TSumResult& Result, std::exception_ptr Failure = nullptr);
  /// After a worker failed: every work waiting, and every work added from now on, fails
  /// with Failure, so that nothing waits for a worker that is gone.
  void Abandon(const std::exception_ptr& Failure);
  /// Counts a file a worker opened or closed.
  void FileOpened();
  void FileClosed();
  /// Whether any worker holds a file open: when none does, running out of descriptors is
  /// real.
  bool WorkersHoldFiles();
  /// Waits a little for a worker to close a file.
  void WaitForAFileToClose();

  std::size_t FThreads;
  std::size_t FWindow;
  std::size_t FFilesPerThread; // what one lane worker holds open at most
  TSumReader FReader;          // this thread's
  TSumForm FForm;
  TETagRule FRule;
  TSumAlgorithm FAlgorithm;
  TSumMultipart FMultipart;
  std::deque<TStep> FSteps;

  std::mutex FLock;
  std::condition_variable FWorkReady; // to the workers
  std::condition_variable FWorkDone;  // to this thread
  std::condition_variable FFileDone;  // to workers waiting for a descriptor
  std::size_t FOpenFiles = 0;         // held by the workers
  std::deque<std::shared_ptr<TWork>> FQueue;
  std::size_t FIdle = 0; // workers waiting for work
  std::exception_ptr FFailed;
  bool FStopping = false;
  std::vector<std::thread> FWorkers;
};

} // namespace md5b64

#endif
