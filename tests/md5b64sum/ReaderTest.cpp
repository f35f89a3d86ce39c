// SPDX-License-Identifier: MIT
// One file read to its digest.
#include "SumTestData.h"
#include "md5b64sum/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace md5b64 {
namespace {

// A file whose name goes beyond ASCII ("café" in Windows-1252 and in UTF-8 on POSIX, where
// a name is bytes; "café" and "при" in UTF-8 on Windows, where names are UTF-8 inside and
// UTF-16 to the system): its name reaches the system as meant, and its bytes are read
// without any text-mode change (CR LF and a Ctrl-Z byte stay as they are). The expected
// digests are Python's base64.b64encode(hashlib.md5(b"a\r\nb\x1ac").digest()) and
// hexdigest().
TEST(SumReaderTest, ReadsFilesWhoseNamesGoBeyondAscii) {
#ifdef _WIN32
  const char* const Names[] = {"caf\xC3\xA9.sum-test", "\xD0\xBF\xD1\x80\xD0\xB8.sum-test"};
#else
  const char* const Names[] = {"caf\xE9.sum-test", "caf\xC3\xA9.sum-test"};
#endif
  for (const std::string Name : Names) {
    SCOPED_TRACE(Name);
    // A UTF-8 path on Windows, the bytes as they are on POSIX.
    const std::filesystem::path Path(std::u8string(Name.begin(), Name.end()));
    {
      std::ofstream File(Path, std::ios::binary);
      File << std::string("a\r\nb\x1A"
                          "c");
      ASSERT_TRUE(File.good());
    }
    TSumDigest Digest;
    bool Opened = false;
    TSumReader Base64(TSumForm::Base64, PlainParts(0));
    EXPECT_EQ(Base64.Digest(Name, Digest, Opened), 0);
    EXPECT_EQ(DigestText(Digest, TSumForm::Base64), "52Ikzjw4im/ALRis241CKA==");
    TSumReader Hex(TSumForm::Hex, PlainParts(0));
    Digest = TSumDigest{};
    EXPECT_EQ(Hex.Digest(Name, Digest, Opened), 0);
    EXPECT_EQ(HexOf(Digest.Bytes), "e76224ce3c388a6fc02d18acdb8d4228");
    std::filesystem::remove(Path);
  }
  TSumDigest Digest;
  bool Opened = true;
  TSumReader Reader(TSumForm::Base64, PlainParts(0));
  EXPECT_NE(Reader.Digest("no-such-file.sum-test", Digest, Opened), 0);
  EXPECT_FALSE(Opened);
}

} // namespace
} // namespace md5b64
