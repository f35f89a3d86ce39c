# SPDX-License-Identifier: MIT
# Each public header compiles alone under the strict warnings: one source per header that
# includes only it, so a header that leans on what another happened to include first fails
# the build.
file(GLOB _md5b64_public_headers CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/coders/*.h" "${PROJECT_SOURCE_DIR}/platform/*.h")
set(_md5b64_alone_sources)
foreach(header IN LISTS _md5b64_public_headers)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${header}")
  string(MAKE_C_IDENTIFIER "${relative}" name)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/headers_alone/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${relative}\"\n" @ONLY)
  list(APPEND _md5b64_alone_sources "${source}")
endforeach()
add_library(md5b64_headers_alone OBJECT ${_md5b64_alone_sources})
target_link_libraries(md5b64_headers_alone PRIVATE md5b64_coders)
md5b64_set_warnings(md5b64_headers_alone)
