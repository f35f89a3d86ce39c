// SPDX-License-Identifier: MIT
// UTF-8 inside, UTF-16 at the Windows API. Windows only.
#ifndef MD5B64_PLATFORM_INTERNAL_OSWIDE_H
#define MD5B64_PLATFORM_INTERNAL_OSWIDE_H

#include "md5b64/Export.h"

#include <string>
#include <string_view>

namespace md5b64 {

/// Text (UTF-8) as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
MD5B64_API std::wstring OsWideFromUtf8(std::string_view Text);
/// Text (UTF-16) as UTF-8; a lone surrogate becomes U+FFFD.
MD5B64_API std::string OsUtf8FromWide(std::wstring_view Text);

} // namespace md5b64

#endif
