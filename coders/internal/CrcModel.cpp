// SPDX-License-Identifier: MIT
// The three models, each built once at compile time.
#include "coders/internal/CrcModel.h"

namespace md5b64::internal {
namespace {

// Each with init and final xor all ones.
constexpr TCrcModel Crc32Model = MakeCrcModel(32, 0x04C11DB7);
constexpr TCrcModel Crc32CModel = MakeCrcModel(32, 0x1EDC6F41);
constexpr TCrcModel Crc64NvmeModel = MakeCrcModel(64, 0xAD93D23594C93659);

} // namespace

const TCrcModel& CrcModelOf(TCrcAlgorithm Algorithm) noexcept {
  switch (Algorithm) {
  case TCrcAlgorithm::CRC32C:
    return Crc32CModel;
  case TCrcAlgorithm::CRC64NVME:
    return Crc64NvmeModel;
  default:
    return Crc32Model;
  }
}

} // namespace md5b64::internal
