// SPDX-License-Identifier: MIT
// Written by crc_vectors.py: CRCs computed bit at a time from the parameters, CRC-32
// checked against zlib.crc32. Do not edit; run the script as it says.
#ifndef MD5B64_TESTS_CRCVECTORS_H
#define MD5B64_TESTS_CRCVECTORS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace md5b64::test {

/// The message is Text repeated Repeat times, or, where PatternLength is not 0, that
/// many bytes of CrcPattern.
struct TCrcVector {
  std::string_view Text;
  std::size_t Repeat;
  std::size_t PatternLength;
  std::uint32_t Crc32;
  std::uint32_t Crc32C;
  std::uint64_t Crc64Nvme;
};

/// Byte K of the pattern messages.
constexpr std::uint8_t CrcPatternByte(std::size_t K) {
  return static_cast<std::uint8_t>((K * 167 + 13) % 256);
}

inline std::string CrcMessage(const TCrcVector& Vector) {
  std::string Message;
  if (Vector.PatternLength != 0) {
    for (std::size_t K = 0; K < Vector.PatternLength; ++K)
      Message.push_back(static_cast<char>(CrcPatternByte(K)));
    return Message;
  }
  for (std::size_t I = 0; I < Vector.Repeat; ++I)
    Message += Vector.Text;
  return Message;
}

/// Text followed by Zeros zero bytes, and the CRCs of the zero bytes alone.
struct TCrcZerosVector {
  std::string_view Text;
  std::uint64_t Zeros;
  std::uint32_t Crc32, ZerosCrc32;
  std::uint32_t Crc32C, ZerosCrc32C;
  std::uint64_t Crc64Nvme, ZerosCrc64Nvme;
};

inline constexpr TCrcZerosVector CrcZerosVectors[] = {
    {"abc", 1U, 0xA75D6850, 0xD202EF8D, 0x34940E4C, 0x527D5351, 0x4E87FF82ABC018F4,
     0xD5DA5047EFEC8728},
    {"abc", 37U, 0x63687F9C, 0x24D17F64, 0xB782D532, 0x606FE42B, 0xCC8A498F06721416,
     0xECD6241F57AA3B02},
    {"123456789", 99U, 0xE9F0FEED, 0x8EFD0025, 0xD9D80298, 0x84A7AF94, 0x62F8C67345036E1F,
     0x331CE216A060F5EF},
    {"123456789", 4294967301U, 0x58F8652E, 0xB1C2A1A3, 0x2DBB5C68, 0xBB3E6A6D, 0xE791B4BEC636AAC6,
     0xC6B187E05A374FE5},
    {"a", 35184372101177U, 0x5FC9FF12, 0xCA484A41, 0x5EA3938D, 0x34F4FE97, 0xAD66A16B015514EB,
     0x7112589ACF7E287A},
    {"", 1000000007U, 0xCB542D11, 0xCB542D11, 0x4670B529, 0x4670B529, 0x2B71C8502E3B54CF,
     0x2B71C8502E3B54CF},
};

inline constexpr TCrcVector CrcVectors[] = {
    {"", 1, 0, 0x00000000, 0x00000000, 0x0000000000000000},
    {"a", 1, 0, 0xE8B7BE43, 0xC1D04330, 0x8C2F8445B4CBFC3C},
    {"abc", 1, 0, 0x352441C2, 0x364B3FB7, 0x05E5CABB3FC1FAEB},
    {"123456789", 1, 0, 0xCBF43926, 0xE3069283, 0xAE8B14860A799888},
    {"message digest", 1, 0, 0x20159D7F, 0x02BD79D0, 0xDC4A92AB26FBA23F},
    {"abcdefghijklmnopqrstuvwxyz", 1, 0, 0x4C2750BD, 0x9EE6EF25, 0x1A110D6A11FE63A8},
    {"The quick brown fox jumps over the lazy dog", 1, 0, 0x414FA339, 0x22620404,
     0xD76C54054954C143},
    {"a", 1000000, 0, 0xDC25BFBC, 0x436FE240, 0x38B0EF50419E0B4C},
    {"", 1, 1, 0xACB39330, 0xED551F82, 0xC5CAA9482F8C46AB},
    {"", 1, 7, 0xD7E18588, 0x49B0575B, 0x0F5E07DE3EEEAD03},
    {"", 1, 8, 0x2601BB59, 0xA448D1DE, 0x27499B5DD5470E32},
    {"", 1, 9, 0xC625B279, 0x59F84CAC, 0xC3573606998A70CE},
    {"", 1, 15, 0x6D3B1851, 0x9E660D6F, 0x4198E4278A0F0D22},
    {"", 1, 16, 0xA1B3C216, 0x98449C59, 0xD8EE65081FC06AF3},
    {"", 1, 17, 0x08C3E49F, 0xB5C20E0C, 0xDECDC55CDB86D4FF},
    {"", 1, 31, 0x4AF0031F, 0x96648041, 0x318B7ED2E187DAD3},
    {"", 1, 32, 0xC0FFF6DE, 0x8621533A, 0x816BA290B18C9930},
    {"", 1, 33, 0x6D12716D, 0x55E2F742, 0xF09D7445E1A64169},
    {"", 1, 63, 0xDB23BAC6, 0x4D20F47E, 0xB62BB5748C1A5C77},
    {"", 1, 64, 0x72D32E4F, 0x89CCF1B9, 0x05B8AEBC598556E3},
    {"", 1, 65, 0xD1C6DEAF, 0xE4F65CB2, 0xB5BDFEC9D2F78774},
    {"", 1, 127, 0xBDACF4D1, 0x27B0EA85, 0x1CC91C98C9D7AD47},
    {"", 1, 128, 0x6A02E676, 0x20CC832D, 0xC10504CDFA27CF4B},
    {"", 1, 129, 0xF807C6FF, 0xF0162A74, 0xAF9218340C19E040},
    {"", 1, 255, 0x09B0A666, 0x893B11CF, 0x654D8FB7550826A9},
    {"", 1, 256, 0xD20B5F2B, 0x880D062A, 0x76444CC32E97B8A5},
    {"", 1, 257, 0x00DD612F, 0xA682B462, 0x181D95E1F9E1F852},
    {"", 1, 511, 0x1F8B4DBE, 0x97A239B2, 0x5BCEFCCC8D74277F},
    {"", 1, 512, 0x5A153E26, 0x46A387DC, 0x74137DFCF3FEEB82},
    {"", 1, 1000, 0x81A76A55, 0x308444C2, 0x94A3966FA52D4EF7},
    {"", 1, 1024, 0x6D4552DB, 0xCB2740B2, 0x98D229B278D02BD3},
    {"", 1, 1025, 0xBDDFDD3E, 0xBEB03AFC, 0x7137DC9693318650},
    {"", 1, 4096, 0x399208A7, 0x5653EE71, 0x518EF59404D877DB},
    {"", 1, 4099, 0x81669A3D, 0x6032A3A8, 0x222953E7A5445DBA},
    {"", 1, 65543, 0xE5387E48, 0x3315E1C4, 0x8FE401F7EFF537A6},
};

} // namespace md5b64::test

#endif
