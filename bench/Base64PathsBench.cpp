// SPDX-License-Identifier: MIT
// Base64 coding of 1 MiB on each kernel path this machine has, forced in turn: into a buffer
// made once, as the peer rows EVP_EncodeBlock and EVP_DecodeBlock (in PeerBench.cpp) write.
// Rows "md5b64/Base64PathEncode/<path>/<size>" and "md5b64/Base64PathDecode/<path>/<size>";
// a path the processor lacks has no row.
#include "BenchInputs.h"

#include "coders/Base64.h"
#include "coders/internal/Base64Blocks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md5b64::bench {
namespace {

using internal::TKernelFamily;
using internal::TKernelPath;

// Forces Path for the row's life and puts the one in use back after it.
class TForcedPath {
public:
  explicit TForcedPath(TKernelPath Path) : FSaved(internal::KernelPath(TKernelFamily::Base64)) {
    internal::SetKernelPath(TKernelFamily::Base64, Path);
  }
  ~TForcedPath() { internal::SetKernelPath(TKernelFamily::Base64, FSaved); }
  TForcedPath(const TForcedPath&) = delete;
  TForcedPath& operator=(const TForcedPath&) = delete;

private:
  TKernelPath FSaved;
};

template <TKernelPath Path> void Encode(benchmark::State& State) {
  const TForcedPath Forced(Path);
  const std::string_view Input = Bytes(static_cast<std::size_t>(State.range(0)));
  const std::span<const std::uint8_t> In(reinterpret_cast<const std::uint8_t*>(Input.data()),
                                         Input.size());
  std::vector<char> Out(Base64EncodedSize(In.size()));
  for (auto _ : State) {
    std::size_t Written = Base64EncodeInto(In, Out);
    benchmark::DoNotOptimize(Written);
    benchmark::DoNotOptimize(Out.data());
  }
  State.SetBytesProcessed(State.iterations() * State.range(0));
}

// Counts the characters read, as the other decoding rows do.
template <TKernelPath Path> void Decode(benchmark::State& State) {
  const TForcedPath Forced(Path);
  const std::string_view Text = Base64Text(static_cast<std::size_t>(State.range(0)));
  std::vector<std::uint8_t> Out(Base64DecodedMaxSize(Text.size()));
  for (auto _ : State) {
    std::size_t Written = Base64DecodeInto(Text, Out);
    benchmark::DoNotOptimize(Written);
    benchmark::DoNotOptimize(Out.data());
  }
  State.SetBytesProcessed(State.iterations() * State.range(0));
}

template <TKernelPath Path> void RegisterPath(const std::string& Name) {
  if (!internal::HasKernelPath(TKernelFamily::Base64, Path))
    return;
  benchmark::RegisterBenchmark(("md5b64/Base64PathEncode/" + Name).c_str(), Encode<Path>)->Arg(MiB);
  benchmark::RegisterBenchmark(("md5b64/Base64PathDecode/" + Name).c_str(), Decode<Path>)->Arg(MiB);
}

const bool Registered = [] {
  RegisterPath<TKernelPath::Portable>("Plain");
  RegisterPath<TKernelPath::Avx2>("AVX2");
  RegisterPath<TKernelPath::Avx512>("AVX512");
  return true;
}();

} // namespace
} // namespace md5b64::bench
