// SPDX-License-Identifier: MIT
// One stream read on a second thread while the calling thread digests what came before.
#ifndef MD5B64_MD5B64SUM_READAHEAD_H
#define MD5B64_MD5B64SUM_READAHEAD_H

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace md5b64 {

/// Reads one stream ahead of the thread that digests it. Copying a file out of the page
/// cache costs a tenth or more of digesting it; read and digested in turn, the two add up.
/// Here a second thread fills a small ring of buffers, in order, while the caller digests
/// the buffer it holds, so that only the longer of the two counts. Memory is the ring,
/// whatever the length of the stream. The reader stops at the first read that gives
/// nothing or fails, as a plain loop would, and the destructor always ends and joins it.
class TReadAhead {
public:
  /// One read of up to Count bytes into Data. Returns 0 or the error number; Got is 0 at
  /// the end of the stream.
  using TRead = std::function<int(char* Data, std::size_t Count, std::size_t& Got)>;

  /// Starts the reader on Storage cut into Count buffers of equal size (Count at least 2).
  /// Raises std::system_error when the system has no thread to give.
  TReadAhead(TRead Read, std::span<char> Storage, std::size_t Count);
  /// Stops the reader once its current read returns, and joins it.
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  /// The next piece of the stream, valid until the next call; empty at the end. Returns 0,
  /// or the error number of the read that failed once every piece before it was taken.
  /// A read that raised raises here, in its turn.
  int Next(std::string_view& Piece);

private:
  void Fill();

  TRead FRead;
  std::span<char> FStorage;
  std::size_t FCount;
  std::size_t FSize;
  std::vector<std::size_t> FGot; // the bytes in each buffer

  std::mutex FLock;
  std::condition_variable FRoom;   // to the reader: a buffer is free, or stop
  std::condition_variable FFilled; // to the caller: a buffer is filled, or the stream ended
  std::size_t FTake = 0;           // the buffer the caller takes next, or holds
  std::size_t FReady = 0;          // filled buffers the caller has not taken
  bool FHeld = false;              // the caller holds buffer FTake
  bool FEnded = false;             // the reader has made its last read
  bool FStopping = false;
  int FError = 0;
  std::exception_ptr FFailure;
  // Last: started once everything above is in place.
  std::thread FReader;
};

/// Hands Piece to Feed a page at a time, and asks the processor for the first lines of each
/// next page while Feed digests the page before. A piece that another core wrote comes from
/// that core's cache, and the processor's own prefetching stops at the end of each page:
/// without this, each page would begin with a wait.
template <class TFeed> void FeedByPages(std::string_view Piece, TFeed&& Feed) {
  constexpr std::size_t PageSize = 4096;
  // Enough for the processor's prefetching to take over within the page.
  constexpr std::size_t LinesAhead = 4;
  constexpr std::size_t LineSize = 64;
  for (std::size_t At = 0; At < Piece.size(); At += PageSize) {
#if defined(__GNUC__)
    for (std::size_t Ahead = At + PageSize;
         Ahead < Piece.size() && Ahead < At + PageSize + LinesAhead * LineSize; Ahead += LineSize)
      __builtin_prefetch(Piece.data() + Ahead);
#endif
    Feed(Piece.substr(At, PageSize));
  }
}

} // namespace md5b64

#endif
