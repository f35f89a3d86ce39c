// SPDX-License-Identifier: MIT
// SHA-1 and SHA-256 in one call on each path this machine has, beside OpenSSL's one-call
// SHA1() and SHA256() on the same bytes. The row without a path is the one a program takes.
#include "BenchInputs.h"

#include "coders/Sha.h"
#include "coders/internal/KernelPath.h"

#include <benchmark/benchmark.h>

#include <string>

#if MD5B64_BENCH_OPENSSL
#include <openssl/sha.h>
#endif

namespace md5b64::bench {
namespace {

using internal::TKernelFamily;
using internal::TKernelPath;

template <auto Of> void OneCall(benchmark::State& State) {
  const std::string_view Message = Bytes(static_cast<std::size_t>(State.range(0)));
  for (auto _ : State) {
    auto Digest = Of(Message);
    benchmark::DoNotOptimize(Digest);
  }
  State.SetBytesProcessed(State.iterations() * State.range(0));
}

// The path forced for the run of the row, and the one in use put back after it.
template <auto Of> void OnPath(benchmark::State& State, TKernelPath Path) {
  const TKernelPath InUse = internal::KernelPath(TKernelFamily::Sha);
  internal::SetKernelPath(TKernelFamily::Sha, Path);
  OneCall<Of>(State);
  internal::SetKernelPath(TKernelFamily::Sha, InUse);
}

TSha1Bytes Sha1Of(std::string_view Message) {
  return SHA1Of(Message);
}
TSha256Bytes Sha256Of(std::string_view Message) {
  return SHA256Of(Message);
}

#if MD5B64_BENCH_OPENSSL
TSha1Bytes OpenSslSha1(std::string_view Message) {
  TSha1Bytes Digest;
  SHA1(reinterpret_cast<const unsigned char*>(Message.data()), Message.size(), Digest.data());
  return Digest;
}
TSha256Bytes OpenSslSha256(std::string_view Message) {
  TSha256Bytes Digest;
  SHA256(reinterpret_cast<const unsigned char*>(Message.data()), Message.size(), Digest.data());
  return Digest;
}
#endif

template <auto Of> void Register(const std::string& Name) {
  benchmark::RegisterBenchmark(Name.c_str(), OneCall<Of>)->Arg(64)->Arg(KiB)->Arg(MiB);
}

template <auto Of> void RegisterPaths(const std::string& Name) {
  const std::pair<TKernelPath, const char*> Paths[] = {
      {TKernelPath::Portable, "Plain"}, {TKernelPath::ShaExtensions, "ShaExtensions"}};
  for (const auto& [Path, PathName] : Paths)
    if (internal::HasKernelPath(TKernelFamily::Sha, Path))
      benchmark::RegisterBenchmark((Name + "/" + PathName).c_str(), [Path = Path](
                                                                        benchmark::State& State) {
        OnPath<Of>(State, Path);
      })->Arg(MiB);
}

const bool Registered = [] {
  Register<Sha1Of>("md5b64/SHA1/OneCall");
  Register<Sha256Of>("md5b64/SHA256/OneCall");
  RegisterPaths<Sha1Of>("md5b64/SHA1Path");
  RegisterPaths<Sha256Of>("md5b64/SHA256Path");
#if MD5B64_BENCH_OPENSSL
  Register<OpenSslSha1>("OpenSSL/SHA1/OneCall");
  Register<OpenSslSha256>("OpenSSL/SHA256/OneCall");
#endif
  return true;
}();

} // namespace
} // namespace md5b64::bench
