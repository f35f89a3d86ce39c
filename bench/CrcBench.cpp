// SPDX-License-Identifier: MIT
// The CRCs through the one-call functions on the path the machine takes, each forced path
// too, and ISA-L beside them where it is installed. Every peer row computes a whole CRC
// as ours do, init and final inversion included: crc32_gzip_refl and crc64_*_refl invert
// inside, crc32_iscsi is given the all-ones init and its result inverted. ISA-L has no
// CRC-64/NVME: its other reflected CRC-64s, the same work on another polynomial, stand in.
// Rows "md5b64/<CRC>/OneText/<size>", "md5b64/<CRC>Path/<path>/<size>" and
// "ISA-L/<CRC>/OneText/<size>".
#include "BenchInputs.h"

#include "coders/Crc.h"
#include "coders/internal/CrcKernels.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

#if MD5B64_BENCH_ISAL
#include <isa-l/crc.h>
#include <isa-l/crc64.h>
#endif

namespace md5b64::bench {
namespace {

using internal::TKernelFamily;
using internal::TKernelPath;

std::span<const std::uint8_t> BytesOf(std::string_view Text) {
  return {reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()};
}

template <class TFunction> void Run(benchmark::State& State, TFunction Crc) {
  const std::span<const std::uint8_t> Message =
      BytesOf(Bytes(static_cast<std::size_t>(State.range(0))));
  for (auto _ : State) {
    auto Value = Crc(Message);
    benchmark::DoNotOptimize(Value);
  }
  State.SetBytesProcessed(State.iterations() * State.range(0));
}

constexpr auto Crc32 = [](std::span<const std::uint8_t> Data) { return CRC32Of(Data); };
constexpr auto Crc32C = [](std::span<const std::uint8_t> Data) { return CRC32COf(Data); };
constexpr auto Crc64Nvme = [](std::span<const std::uint8_t> Data) { return CRC64NVMEOf(Data); };

void Sizes(benchmark::internal::Benchmark* Row) {
  Row->Arg(64)->Arg(4 * KiB)->Arg(MiB);
}

BENCHMARK_CAPTURE(Run, Crc32, Crc32)->Name("md5b64/CRC32/OneText")->Apply(Sizes);
BENCHMARK_CAPTURE(Run, Crc32C, Crc32C)->Name("md5b64/CRC32C/OneText")->Apply(Sizes);
BENCHMARK_CAPTURE(Run, Crc64Nvme, Crc64Nvme)->Name("md5b64/CRC64NVME/OneText")->Apply(Sizes);

#if MD5B64_BENCH_ISAL
constexpr auto IsalCrc32 = [](std::span<const std::uint8_t> Data) {
  return crc32_gzip_refl(0, Data.data(), Data.size());
};
constexpr auto IsalCrc32C = [](std::span<const std::uint8_t> Data) {
  // Its length is an int: the rows stay far below 2 GiB.
  return ~crc32_iscsi(const_cast<std::uint8_t*>(Data.data()), static_cast<int>(Data.size()),
                      0xFFFFFFFFU);
};
constexpr auto IsalCrc64Ecma = [](std::span<const std::uint8_t> Data) {
  return crc64_ecma_refl(0, Data.data(), Data.size());
};
constexpr auto IsalCrc64Iso = [](std::span<const std::uint8_t> Data) {
  return crc64_iso_refl(0, Data.data(), Data.size());
};

BENCHMARK_CAPTURE(Run, IsalCrc32, IsalCrc32)->Name("ISA-L/CRC32/OneText")->Apply(Sizes);
BENCHMARK_CAPTURE(Run, IsalCrc32C, IsalCrc32C)->Name("ISA-L/CRC32C/OneText")->Apply(Sizes);
BENCHMARK_CAPTURE(Run, IsalCrc64Ecma, IsalCrc64Ecma)->Name("ISA-L/CRC64ECMA/OneText")->Apply(Sizes);
BENCHMARK_CAPTURE(Run, IsalCrc64Iso, IsalCrc64Iso)->Name("ISA-L/CRC64ISO/OneText")->Apply(Sizes);
#endif

// Each path this machine has, forced for the row and put back after it.
[[maybe_unused]] const bool Registered = [] {
  const std::pair<TKernelPath, const char*> Paths[] = {{TKernelPath::Portable, "Plain"},
                                                       {TKernelPath::Pclmul, "PCLMULQDQ"},
                                                       {TKernelPath::Vpclmul, "VPCLMULQDQ"}};
  const std::pair<const char*, std::uint64_t (*)(std::span<const std::uint8_t>)> Crcs[] = {
      {"CRC32", [](std::span<const std::uint8_t> Data) -> std::uint64_t { return Crc32(Data); }},
      {"CRC32C", [](std::span<const std::uint8_t> Data) -> std::uint64_t { return Crc32C(Data); }},
      {"CRC64NVME", [](std::span<const std::uint8_t> Data) { return Crc64Nvme(Data); }}};
  for (const auto& [Path, PathName] : Paths) {
    if (!internal::HasKernelPath(TKernelFamily::Crc, Path))
      continue;
    for (const auto& [CrcName, Function] : Crcs)
      benchmark::RegisterBenchmark(("md5b64/" + std::string(CrcName) + "Path/" + PathName).c_str(),
                                   [Path = Path, Function = Function](benchmark::State& State) {
                                     const TKernelPath Saved =
                                         internal::KernelPath(TKernelFamily::Crc);
                                     internal::SetKernelPath(TKernelFamily::Crc, Path);
                                     Run(State, Function);
                                     internal::SetKernelPath(TKernelFamily::Crc, Saved);
                                   })
          ->Arg(MiB);
  }
  return true;
}();

} // namespace
} // namespace md5b64::bench
