// SPDX-License-Identifier: MIT
#include "md5b64sum/ReadAhead.h"

#include <utility>

namespace md5b64 {

TReadAhead::TReadAhead(TRead Read, std::span<char> Storage, std::size_t Count)
    : FRead(std::move(Read)), FStorage(Storage), FCount(Count), FSize(Storage.size() / Count),
      FGot(Count) {
  FReader = std::thread([this] {
    try {
      Fill();
    } catch (...) {
      // A failure of the reader's own (not of a read) ends the stream with it too.
      const std::lock_guard<std::mutex> Guard(FLock);
      FFailure = std::current_exception();
      FEnded = true;
    }
    FFilled.notify_one();
  });
}

TReadAhead::~TReadAhead() {
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    FStopping = true;
  }
  FRoom.notify_one();
  FReader.join();
}

void TReadAhead::Fill() {
  // The buffers are filled in turn: the one after the last filled is free once fewer than
  // all of them are filled or held.
  for (std::size_t Buffer = 0;; Buffer = (Buffer + 1) % FCount) {
    {
      std::unique_lock<std::mutex> Guard(FLock);
      FRoom.wait(Guard, [this] { return FStopping || FReady + (FHeld ? 1 : 0) < FCount; });
      if (FStopping)
        return;
    }
    std::size_t Got = 0;
    int Error = 0;
    std::exception_ptr Failure;
    try {
      Error = FRead(FStorage.data() + Buffer * FSize, FSize, Got);
    } catch (...) {
      Failure = std::current_exception();
    }
    const bool Last = Error != 0 || Got == 0 || Failure;
    {
      const std::lock_guard<std::mutex> Guard(FLock);
      if (Last) {
        FError = Error;
        FFailure = std::move(Failure);
        FEnded = true;
      } else {
        FGot[Buffer] = Got;
        ++FReady;
      }
    }
    FFilled.notify_one();
    if (Last)
      return;
  }
}

int TReadAhead::Next(std::string_view& Piece) {
  std::unique_lock<std::mutex> Guard(FLock);
  if (FHeld) {
    // The piece given last is digested: its buffer goes back to the reader.
    FHeld = false;
    FTake = (FTake + 1) % FCount;
    FRoom.notify_one();
  }
  FFilled.wait(Guard, [this] { return FReady > 0 || FEnded; });
  if (FReady > 0) {
    --FReady;
    FHeld = true;
    Piece = std::string_view(FStorage.data() + FTake * FSize, FGot[FTake]);
    return 0;
  }
  Piece = {};
  if (FFailure)
    std::rethrow_exception(FFailure);
  return FError;
}

} // namespace md5b64
