// SPDX-License-Identifier: MIT
// What the runtime needs to know of the running program; one implementation per OS.
#ifndef MD5B64_PLATFORM_INTERNAL_OSPROCESS_H
#define MD5B64_PLATFORM_INTERNAL_OSPROCESS_H

#include "md5b64/Export.h"

#include <cstdint>
#include <string>
#include <string_view>

// Zero-filled storage that only a failure report uses: with g++ on x86-64 ELF systems in the
// section that the linker places after all other zero-filled variables, so that it does not
// spread the variables every run writes over more pages (one page fault each). Clang would
// give the section file contents.
#if defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && defined(__x86_64__)
#define MD5B64_COLD_STORAGE __attribute__((section(".lbss")))
#else
#define MD5B64_COLD_STORAGE
#endif

namespace md5b64 {

/// File name of the program, without its directory.
MD5B64_API std::string OsModuleFileName();
/// The same name, read into storage of its own with no allocation (for the report of
/// running out of memory); empty when the system cannot tell. The text stays until the
/// next call.
MD5B64_API std::string_view OsModuleFileNameInPlace() noexcept;
/// Address at which the program's own image is loaded.
MD5B64_API std::uintptr_t OsModuleBase() noexcept;

#ifdef _WIN32
/// How the two functions above ask Windows for the program's path: GetModuleFileNameA for
/// the program's own image, into Size bytes at Buffer. Returns the length, or Size when the
/// path was cut to fit, or 0.
using TOsReadModulePath = std::uint32_t (*)(char* Buffer, std::uint32_t Size) noexcept;
/// The same two, with ReadPath in place of that call (for tests).
MD5B64_API std::string OsModuleFileName(TOsReadModulePath ReadPath);
MD5B64_API std::string_view OsModuleFileNameInPlace(TOsReadModulePath ReadPath) noexcept;
#endif

} // namespace md5b64

#endif
