# The libraries a MinGW cross build cannot take from Debian's Linux packages.
#
# GoogleTest: Debian's libgtest-dev is compiled for Linux but ships its
# sources (/usr/src/googletest); they are compiled here with the cross
# compiler. Included before the project's warning flags, which are not
# GoogleTest's.
if(VAZ_WITH_TESTS)
  set(VAZ_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's libgtest-dev)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VAZ_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # (GoogleTest 1.11 and later name them GTest:: themselves.)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()

# CLI11, nlohmann-json and Boost (the web panel's Beast and Asio) are
# header-only, but their Debian packages point at
# /usr/include, which would put glibc's headers before MinGW's. Only their own
# folders are offered, through links in the build tree.
set(vaz_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${vaz_host_headers})
foreach(folder CLI nlohmann boost)
  if(NOT EXISTS ${vaz_host_headers}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${vaz_host_headers}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${vaz_host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${vaz_host_headers})
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${vaz_host_headers})
