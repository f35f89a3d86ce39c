// SPDX-License-Identifier: MIT
// How md5b64sum writes file names: escaped in its lines, quoted in its messages.
#ifndef MD5B64_MD5B64SUM_NAMES_H
#define MD5B64_MD5B64SUM_NAMES_H

#include <optional>
#include <string>
#include <string_view>

namespace md5b64 {

/// True when Name holds a backslash, a line feed or a carriage return, which a line can
/// carry only escaped.
bool NameNeedsEscape(std::string_view Name) noexcept;
/// Name with "\\", "\n" and "\r" in place of those three characters.
std::string EscapeName(std::string_view Name);
/// The name an escaped Text stands for; nothing when Text holds a zero byte, a backslash
/// at its end or one before any other character than "\\", "n" or "r".
std::optional<std::string> UnescapeName(std::string_view Text);
/// Unescapes Text where it lies (a list line may hold a very long name); false when a
/// backslash stands at its end or before any other character than "\\", "n" or "r".
/// Zero bytes are kept.
bool UnescapeNameInPlace(std::string& Text);
/// Name as a message shows it: as it is when a shell would read it back unchanged, else in
/// shell quotes, with $'...' for the bytes that are not printable ASCII. A colon is quoted
/// too, since messages use it as a separator.
std::string QuoteName(std::string_view Name);
/// Name as a message shows it on Windows: as typed, in double quotes when it is empty or
/// holds a space or a character that cmd.exe reads as something else; a name with a
/// control character, which Windows names cannot hold, is quoted as QuoteName does.
std::string QuoteNameForCmd(std::string_view Name);
/// The quoting of this system: QuoteNameForCmd on Windows, else QuoteName.
std::string ShowName(std::string_view Name);
/// Name with every backslash turned into '/', as names are written on Windows.
std::string SlashedName(std::string_view Name);

} // namespace md5b64

#endif
