# Builds one layering probe of tests/layering/CMakeLists.txt and judges the
# outcome. Run by CTest as
#   cmake -DBUILD_DIR=<build tree> -DCONFIG=<configuration> -DPROBE=<target>
#         -DHEADER=<as included> -DEXPECT=COMPILES|NOT_FOUND
#         [-DHEADER_FILE=<the header in the source tree>] -P build_probe.cmake
foreach(variable BUILD_DIR PROBE HEADER EXPECT)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "build_probe: ${variable} not given")
  endif()
endforeach()
if(EXPECT STREQUAL "NOT_FOUND")
  # A header gone from the tree is not found by anyone: that proves nothing.
  if(NOT EXISTS "${HEADER_FILE}")
    message(FATAL_ERROR "build_probe: ${HEADER_FILE} is not in the source tree; "
                        "name a header that is, or the case proves nothing")
  endif()
elseif(NOT EXPECT STREQUAL "COMPILES")
  message(FATAL_ERROR "build_probe: EXPECT is COMPILES or NOT_FOUND, not ${EXPECT}")
endif()

set(command ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${PROBE})
if(NOT CONFIG STREQUAL "")
  list(APPEND command --config ${CONFIG})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)

if(EXPECT STREQUAL "COMPILES")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROBE}: \"${HEADER}\" should compile, but:\n${output}")
  endif()
  message(STATUS "${PROBE}: \"${HEADER}\" compiles")
  return()
endif()

if(result EQUAL 0)
  message(FATAL_ERROR "${PROBE}: \"${HEADER}\" should not be found, but it compiles:\n${output}")
endif()
# Not found, in the words of GCC, Clang or MSVC:
#   fatal error: a/b.h: No such file or directory
#   fatal error: 'a/b.h' file not found
#   fatal error C1083: Cannot open include file: 'a/b.h': No such file or directory
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" header_pattern "${HEADER}")
if(NOT output MATCHES "${header_pattern}[^\n]*(No such file or directory|file not found)")
  message(FATAL_ERROR "${PROBE}: the build fails, but not for want of \"${HEADER}\":\n${output}")
endif()
message(STATUS "${PROBE}: \"${HEADER}\" is not found, as it should not be")
