// SPDX-License-Identifier: MIT
// The one-call library as a C++ user takes it: constant sizes, any contiguous bytes, a
// digest chosen by name, a file and a stream, Base64 in pieces, the checksums object stores
// report. docs/LIBRARY.md shows this
// program and its output; a test compares both.
#include "coders/Base64.h"
#include "coders/Base64Stream.h"
#include "coders/Crc.h"
#include "coders/DigestFunction.h"
#include "coders/DigestSource.h"
#include "coders/Hex.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace md5b64;

int main() {
  // Sizes are constants: the Base64 of a digest in a buffer on the stack.
  const TDigestBytes Digest = MD5Of("abc");
  std::array<char, Base64EncodedSize(Digest.size())> Text;
  std::cout << std::string_view(Text.data(), Base64EncodeInto(Digest, Text)) << '\n';

  // Any contiguous bytes, without casts; decoding into a string.
  const std::vector<char> Chars{'a', 'b', 'c'};
  std::cout << HexEncode(MD5Of(Chars)) << '\n';
  std::cout << Base64DecodeString("Zm9vYmFy") << '\n';

  // A digest chosen at run time by name, fed in pieces.
  for (const std::string_view Name : {"md5", "MD4", "x-rsa-md2"}) {
    const auto Chosen = CreateDigest(Name);
    Chosen->Update("a");
    Chosen->Update("bc");
    std::cout << Chosen->Name() << ' ' << HexEncode(Chosen->Final()) << '\n';
  }
  if (!FindDigest("sha-0"))
    std::cout << "no digest is named sha-0\n";

  // A file and a stream, read in constant memory.
  const auto Path = std::filesystem::temp_directory_path() / "md5b64_tour.txt";
  std::ofstream(Path, std::ios::binary) << "abc";
  std::cout << HexEncode(MD5OfFile(Path)) << '\n';
  std::filesystem::remove(Path);
  std::istringstream Stream("abc");
  std::cout << HexEncode(MD4OfStream(Stream)) << '\n';

  // Base64 in pieces: the one-call functions' text and errors for the whole stream.
  TBase64StreamEncoder Encoder(Base64Mime);
  std::string Encoded;
  for (int Piece = 0; Piece < 3; ++Piece)
    Encoder.Update(std::string(20, 'x'), Encoded);
  Encoder.Finish(Encoded);
  std::cout << Encoded.size()
            << (Encoded == Base64Encode(std::string(60, 'x'), Base64Mime)
                    ? " characters, as in one call\n"
                    : " characters, not as in one call\n");
  TBase64StreamDecoder Decoder;
  std::cout << Decoder.Update("Zm9vYm") << Decoder.Update("Fy") << Decoder.Finish() << '\n';
  try {
    Decoder.Update("Zm9vYmFy");
    Decoder.Update("Zm9!");
    Decoder.Finish();
  } catch (const EIdCodingError& Error) {
    std::cout << Error.Message() << '\n';
  }

  // The checksums object stores report, as they write them: the Base64 of the big-endian
  // bytes (x-amz-checksum-crc64nvme, x-goog-hash's crc32c, ...).
  for (const std::string_view Name : {"CRC32", "crc32c", "CRC64NVME", "sha1", "SHA256"}) {
    const auto Chosen = CreateDigest(Name);
    Chosen->Update("abc");
    std::cout << Chosen->Name() << ' ' << Base64Encode(Chosen->Final()) << '\n';
  }
  // The CRC of pieces from theirs, as an upload's parts give the whole object's.
  const bool Combined =
      CRC64NVMECombine(CRC64NVMEOf("ab"), CRC64NVMEOf("c"), 1) == CRC64NVMEOf("abc");
  std::cout << (Combined ? "combined as one\n" : "not combined\n");
}
