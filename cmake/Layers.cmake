# SPDX-License-Identifier: MIT
# Fails the configure when a file includes a header of a layer it may not reach: every target
# shares the source root as include directory, so the compiler alone would not stop it.
#   platform/  the standard library and the system only
#   coders/    platform/, never the programs, nor the programs' console, runtime and command
#              line (platform/internal/{Console,Runtime,CommandLine}.h, not installed)
#   front_end/ and md5b64sum/, the two programs: never each other
#   the public headers (directly in coders/ or platform/) are installed, and the internal/
#   headers are not: a public header may not include one
function(md5b64_forbid_includes files pattern what)
  foreach(_file IN LISTS files)
    file(STRINGS "${_file}" _bad REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${pattern}")
    if(_bad)
      file(RELATIVE_PATH _name "${PROJECT_SOURCE_DIR}" "${_file}")
      message(FATAL_ERROR "${_name} includes ${what}: ${_bad}")
    endif()
  endforeach()
endfunction()

set(_root "${PROJECT_SOURCE_DIR}")
file(GLOB_RECURSE _platform CONFIGURE_DEPENDS "${_root}/platform/*.h" "${_root}/platform/*.cpp")
file(GLOB_RECURSE _coders CONFIGURE_DEPENDS "${_root}/coders/*.h" "${_root}/coders/*.cpp")
file(GLOB_RECURSE _md5b64 CONFIGURE_DEPENDS "${_root}/front_end/*.h" "${_root}/front_end/*.cpp")
file(GLOB_RECURSE _md5b64sum CONFIGURE_DEPENDS "${_root}/md5b64sum/*.h"
     "${_root}/md5b64sum/*.cpp")
file(GLOB _public CONFIGURE_DEPENDS "${_root}/coders/*.h" "${_root}/platform/*.h")
md5b64_forbid_includes("${_platform}" "(coders|front_end|md5b64sum)/" "a higher layer")
md5b64_forbid_includes("${_coders}" "(front_end|md5b64sum)/" "a higher layer")
md5b64_forbid_includes("${_coders}" "platform/internal/(Console|Runtime|CommandLine)\\.h"
                       "a header of the programs' runtime")
md5b64_forbid_includes("${_md5b64}" "md5b64sum/" "the other program")
md5b64_forbid_includes("${_md5b64sum}" "front_end/" "the other program")
md5b64_forbid_includes("${_public}" "(coders|platform)/internal/"
                       "an internal header, which is not installed")
