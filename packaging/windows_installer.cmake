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

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME VA_ZERIDIVE)
set(CPACK_PACKAGE_VENDOR "VA_ZERIDIVE developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control panel for networked 6284 video switchers")
set(CPACK_PACKAGE_FILE_NAME VA_ZERIDIVE-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY VA_ZERIDIVE)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The Start menu entry: program file name, then the entry's text.
set(CPACK_PACKAGE_EXECUTABLES VA_ZERIDIVE VA_ZERIDIVE)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME VA_ZERIDIVE)
set(CPACK_NSIS_DISPLAY_NAME "VA_ZERIDIVE ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME VA_ZERIDIVE.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/windows/program.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/windows/program.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for a 64-bit program: it installs under Program Files,
# not Program Files (x86), and registers its uninstaller in the 64-bit view.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
