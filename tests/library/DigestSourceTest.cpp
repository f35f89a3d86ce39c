// SPDX-License-Identifier: MIT
// The digests of files and streams: files of known digests (Python's hashlib.md5 and
// OpenSSL's legacy MD4 of the same bytes), empty, at and past the read buffer's 64 KiB;
// the RFC suites through a stream; and the errors of a missing file, a directory and a
// failing stream; and the other digests, of their own sizes, through the same doors.
#include "coders/DigestSource.h"
#include "MdVectors.h"
#include "TestUtil.h"
#include "coders/Crc.h"
#include "coders/DigestFunction.h"
#include "coders/Sha.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace md5b64 {
namespace {

namespace fs = std::filesystem;

class DigestSourceTest : public testing::Test {
protected:
  void SetUp() override {
    // Appended in steps: "x" + a temporary std::string draws a false -Wrestrict from
    // MinGW's g++ 12.
    std::string Name = "md5b64-digest-source-";
    Name.append(std::to_string(::testing::UnitTest::GetInstance()->random_seed())).append("-");
    Name.append(testing::UnitTest::GetInstance()->current_test_info()->name());
    FDir = fs::temp_directory_path() / Name;
    fs::create_directories(FDir);
  }
  void TearDown() override {
    std::error_code Ignored;
    fs::remove_all(FDir, Ignored);
  }
  fs::path Write(const std::string& Name, const std::string& Bytes) const {
    fs::path Path = FDir / Name;
    std::ofstream(Path, std::ios::binary)
        .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return Path;
  }
  fs::path FDir;
};

// Bytes I % 251, as test::PatternBytes; digests from Python:
// hashlib.md5(bytes(i % 251 for i in range(n))).hexdigest(), and `openssl dgst -md4 -provider
// legacy` for MD4.
struct TFileCase {
  std::size_t Size;
  const char* Md5;
  const char* Md4; // nullptr where not taken
};
constexpr TFileCase FileCases[] = {
    {0, "d41d8cd98f00b204e9800998ecf8427e", "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {1, "93b885adfe0da089cdf634904fd59f71", nullptr},
    {65535, "89378be93d51bbd3a9aa65e920103692", nullptr},
    {65536, "9cc60713923528a1dd94e1c1ab0ebc9e", nullptr},
    {65537, "4c2641c7fe5c93d3aed7c406629ff0ab", nullptr},
    {200003, "21f7cf2b00eeb45c5855fc12fe97bfe1", "f24c780cb80be605219844766998cf67"},
};

TEST_F(DigestSourceTest, FilesOfKnownDigests) {
  for (const TFileCase& Case : FileCases) {
    SCOPED_TRACE(testing::Message() << Case.Size << " bytes");
    const std::string Bytes = test::PatternBytes(Case.Size);
    const fs::path Path = Write(std::string("f").append(std::to_string(Case.Size)), Bytes);
    EXPECT_EQ(test::ToHex(MD5OfFile(Path)), Case.Md5);
    std::ifstream Stream(Path, std::ios::binary);
    EXPECT_EQ(test::ToHex(MD5OfStream(Stream)), Case.Md5);
    if (Case.Md4 != nullptr) {
      EXPECT_EQ(test::ToHex(MD4OfFile(Path)), Case.Md4);
    }
    // MD2 has no independent tool here: the file's digest is that of its bytes in memory.
    EXPECT_EQ(MD2OfFile(Path), MD2Of(Bytes));
    // A digest chosen by name reads the file as well.
    const auto ByName = CreateDigest("md5");
    const std::vector<std::uint8_t> Final = UpdateFromFile(*ByName, Path).Final();
    EXPECT_EQ(test::ToHex(Final), Case.Md5);
  }
}

// The other digests through the same two templates and by name, each of its own size.
// Python: hashlib.sha256, and tests/support/checksum_models.py's bit-at-a-time CRCs, of
// bytes(i % 251 for i in range(n)), the CRCs' big-endian bytes.
struct TOtherFileCase {
  std::size_t Size;
  const char* Sha256;
  const char* Crc64Nvme;
  const char* Crc32C;
};
constexpr TOtherFileCase OtherFileCases[] = {
    {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", "0000000000000000",
     "00000000"},
    {65536, "4b640d85ab3ba30fd02c9fc9db4a8928f416322ad27022ea58a65aaee68a4df2", "cbea378c7879f505",
     "0daafcde"},
    {200003, "49cbf04ab31e40bccff20650404805fc4a1f508e56d891f406ec592a2176d2e4", "ba55d11f500874f2",
     "fd03177a"},
};

TEST_F(DigestSourceTest, EveryDigestReadsFilesAndStreams) {
  for (const TOtherFileCase& Case : OtherFileCases) {
    SCOPED_TRACE(testing::Message() << Case.Size << " bytes");
    const fs::path Path =
        Write(std::string("o").append(std::to_string(Case.Size)), test::PatternBytes(Case.Size));
    EXPECT_EQ(test::ToHex(DigestOfFile<TSHA256Digest>(Path)), Case.Sha256);
    EXPECT_EQ(test::ToHex(DigestOfFile<TCRC64NVMEDigest>(Path)), Case.Crc64Nvme);
    std::ifstream Stream(Path, std::ios::binary);
    EXPECT_EQ(test::ToHex(DigestOfStream<TCRC32CDigest>(Stream)), Case.Crc32C);
    for (const auto& [Name, Expected] :
         {std::pair{"sha256", Case.Sha256}, std::pair{"CRC64NVME", Case.Crc64Nvme},
          std::pair{"crc32c", Case.Crc32C}}) {
      const auto ByName = CreateDigest(Name);
      EXPECT_EQ(test::ToHex(UpdateFromFile(*ByName, Path).Final()), Expected) << Name;
    }
  }
}

// A stream is read from where it stands, to its end.
TEST_F(DigestSourceTest, StreamsFromTheirPosition) {
  for (const test::TMdVector& Vector : test::Md5Vectors) {
    const std::string Input = test::InputOf(Vector);
    std::istringstream Stream(std::string("prefix").append(Input));
    Stream.seekg(6);
    EXPECT_EQ(test::ToHex(MD5OfStream(Stream)), Vector.Digest) << Input.size() << " bytes";
  }
  for (const test::TMdVector& Vector : test::Md4Vectors) {
    std::istringstream Stream(test::InputOf(Vector));
    EXPECT_EQ(test::ToHex(MD4OfStream(Stream)), Vector.Digest);
  }
  for (const test::TMdVector& Vector : test::Md2Vectors) {
    std::istringstream Stream(test::InputOf(Vector));
    EXPECT_EQ(test::ToHex(MD2OfStream(Stream)), Vector.Digest);
  }
}

// The system's words for why, and the path.
TEST_F(DigestSourceTest, FileErrorsCarryTheSystemsMessage) {
  const struct {
    fs::path Path;
    std::errc Code;
    const char* Words;
  } Cases[] = {
      {FDir / "missing", std::errc::no_such_file_or_directory, "No such file or directory"},
      {FDir, std::errc::is_a_directory, "Is a directory"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Path.string());
    try {
      MD5OfFile(Case.Path);
      ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& Error) {
      EXPECT_EQ(Error.code(), std::make_error_code(Case.Code));
      EXPECT_EQ(Error.path1(), Case.Path);
      EXPECT_NE(std::string(Error.what()).find(Case.Words), std::string::npos) << Error.what();
    }
  }
}

// A stream buffer that gives some bytes, then fails.
class TFailingBuffer : public std::streambuf {
public:
  TFailingBuffer() { setg(FBytes, FBytes, FBytes + sizeof(FBytes)); }

protected:
  int_type underflow() override { throw std::runtime_error("device failed"); }

private:
  char FBytes[5] = {'a', 'b', 'c', 'd', 'e'};
};

TEST_F(DigestSourceTest, AFailingStreamIsAnError) {
  TFailingBuffer Buffer;
  std::istream Stream(&Buffer);
  EXPECT_THROW(MD5OfStream(Stream), std::ios_base::failure);
}

} // namespace
} // namespace md5b64
