// SPDX-License-Identifier: MIT
// One file read to its digest.
#include "SumTestData.h"
#include "md5b64sum/Input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace md5b64 {
namespace {

// A file whose name has bytes beyond ASCII ("café" in Windows-1252 and in UTF-8): its name
// reaches the system as given, and its bytes are read without any text-mode change (CR LF
// and a Ctrl-Z byte stay as they are). The expected digests are Python's
// base64.b64encode(hashlib.md5(b"a\r\nb\x1ac").digest()) and hexdigest().
TEST(SumReaderTest, ReadsFilesWhoseNamesGoBeyondAsciiAsBytes) {
  for (const std::string Name : {"caf\xE9.sum-test", "caf\xC3\xA9.sum-test"}) {
    SCOPED_TRACE(Name);
    {
      std::ofstream File(Name, std::ios::binary);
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
    std::remove(Name.c_str());
  }
  TSumDigest Digest;
  bool Opened = true;
  TSumReader Reader(TSumForm::Base64, PlainParts(0));
  EXPECT_NE(Reader.Digest("no-such-file.sum-test", Digest, Opened), 0);
  EXPECT_FALSE(Opened);
}

} // namespace
} // namespace md5b64
