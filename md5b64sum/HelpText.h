// SPDX-License-Identifier: MIT
// md5b64sum's --help text, and the hint that follows a usage error.
#ifndef MD5B64_MD5B64SUM_HELPTEXT_H
#define MD5B64_MD5B64SUM_HELPTEXT_H

#include <string_view>

namespace md5b64 {

// The figures for each uploader are those of ETagRules.cpp: aws 8 MiB parts from 8 MiB, s3cmd 15
// MiB, rclone 5 MiB from 200 MiB. Their words follow PlanUpload's comparisons: "from" is at least,
// for aws and rclone, and "above" is more than, for s3cmd and SIZE. The checksum-type defaults
// repeat DefaultChecksumType's rule. Because the text is a constant, a change to those rules or
// defaults must be made here by hand. The adjacent literals join at compile time into one view,
// and every line ends in "\n".
inline constexpr std::string_view SumHelpText =
    "Usage: md5b64sum [OPTION]... [FILE]...\n"
    "Print or check MD5 (128-bit) checksums, or the others object stores report, in Base64.\n"
    "\n"
    "With no FILE, or when FILE is -, read standard input.\n"
    "  -a, --algorithm=NAME  the checksum, in any case: md5 (the default), crc32,\n"
    "                          crc32c, crc64nvme, sha1 or sha256\n"
    "  -b, --binary          read in binary mode (only marks the line with '*')\n"
    "  -c, --check           read checksums from the FILEs and check them\n"
    "      --etag[=RULE]     print the ETag an S3 store reports once RULE's uploader sent\n"
    "                          the file: aws (the default: parts of 8 MiB from 8 MiB),\n"
    "                          s3cmd (parts of 15 MiB above 15 MiB), rclone (parts of\n"
    "                          5 MiB from 200 MiB), or SIZE (parts of SIZE above SIZE);\n"
    "                          with --check, check ETags under RULE only; with -a,\n"
    "                          the checksum of the parts RULE makes\n"
    "      --checksum-type=TYPE  COMPOSITE: the checksum of the parts' checksums,\n"
    "                          BASE64-N (sha1, sha256, crc32, crc32c; their default);\n"
    "                          FULL_OBJECT: the whole file's CRC whatever the parts\n"
    "                          (crc32, crc32c, crc64nvme; crc64nvme's default)\n"
    "      --part-size=SIZE  the rule's part size\n"
    "      --threshold=SIZE  the size from which the rule's uploader sends parts\n"
    "      --hex             print the digest in hexadecimal (32 digits for MD5)\n"
    "      --tag             create a BSD-style checksum\n"
    "  -t, --text            read in text mode (default)\n"
    "  -z, --zero            end each output line with NUL, not newline,\n"
    "                          and disable file name escaping\n"
    "  -j, --jobs=N          read N files at once (default: the processors this\n"
    "                          program may use); the output stays in order\n"
    "\n"
    "The following five options are useful only when verifying checksums:\n"
    "      --ignore-missing  don't fail or report status for missing files\n"
    "      --quiet           don't print OK for each successfully verified file\n"
    "      --status          don't output anything, status code shows success\n"
    "      --strict          exit non-zero for improperly formatted checksum lines\n"
    "  -w, --warn            warn about improperly formatted checksum lines\n"
    "\n"
    "      --help        display this help and exit\n"
    "      --version     output version information and exit\n"
    "\n"
    "The sums are computed as described in RFC 1321 and written in Base64 as described\n"
    "in RFC 4648. When checking, the input should be a former output of this program;\n"
    "digests in Base64 and in hexadecimal are both accepted, and ETags (HEX-N, quoted\n"
    "or not): with no --etag, the part sizes uploaders use that give N parts are tried;\n"
    "composite checksums (BASE64-N) the same way. A tagged line names its algorithm\n"
    "(SHA256 (FILE) = ...) and is checked by it; untagged lines are of -a's.\n"
    "SIZE is bytes with an optional K, M or G (KB, MB, GB, KiB, MiB, GiB: all 1024-based).\n"
    "The default mode is to print a line with: checksum, a space,\n"
    "a character indicating input mode ('*' for binary, ' ' for text\n"
    "or where binary is insignificant), and name for each FILE.\n"
    "\n"
    "Files are always read as bytes: binary and text mode give the same digest.\n";

// Unlike SumHelpText, this hint holds no line end. It names md5b64sum and its --help option
// literally, whatever name the program was started under.
inline constexpr std::string_view SumUsageHint = "Try 'md5b64sum --help' for more information.";

} // namespace md5b64

#endif
