# The Windows installation: the programs, the Qt DLLs and the platform plugin
# they load, the MinGW runtime, the face the texts are drawn in and the
# licences, all in one folder. CPack packs it as an NSIS installer
# (VA_ZERIDIVE-<version>-win64.exe, silent with /S) and as a zip of the same
# files. windeployqt cannot run in a cross build, so the files are named
# here; scripts/check-windows runs the installed program in a fresh Wine
# prefix, which would miss any that is left out.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
  DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)

# The compiler's runtime, which the Qt DLLs and the programs share.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not know where ${dll} is")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

# What the installer's PATH option puts on the PATH: bin\, with only a
# command file that starts vaz-ctl.exe.
install(FILES vaz-ctl.cmd DESTINATION bin)

# The program's face (Windows has no DejaVu Sans): Debian's fonts-dejavu-core.
set(VAZ_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans.ttf is")
install(FILES ${VAZ_DEJAVU_DIR}/DejaVuSans.ttf ${VAZ_DEJAVU_DIR}/DejaVuSans-Bold.ttf
  DESTINATION fonts)

# The licences: ours, the notices, and the full texts of what is carried.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES DESTINATION . RENAME THIRD-PARTY-NOTICES.txt)
set(VAZ_LICENCE_TEXTS
  "/usr/share/common-licenses/LGPL-3|LGPL-3.0.txt"
  "/usr/share/common-licenses/GPL-3|GPL-3.0.txt"
  "/usr/share/doc/libqt6core6/copyright|Qt.txt"
  "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright|GCC-runtime.txt"
  "/usr/share/doc/mingw-w64-x86-64-dev/copyright|MinGW-w64.txt"
  "/usr/share/doc/fonts-dejavu-core/copyright|DejaVu-fonts.txt")
foreach(entry IN LISTS VAZ_LICENCE_TEXTS)
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "Licence text ${from} is missing")
  endif()
  install(FILES ${from} DESTINATION licences RENAME ${to})
endforeach()

# Stripped like the programs when the package is made (the runtime DLLs
# come with their symbols: libstdc++ alone is 23 MB with them).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll IN LISTS dlls)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The installer's names and what it does with the user's settings.
include(${CMAKE_CURRENT_LIST_DIR}/windows_nsis.cmake)
include(CPack)
