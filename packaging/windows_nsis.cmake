# The Windows installer as CPack makes it (NSIS, and a zip of the same
# files): its names, its Start menu entry, and what it does with the user's
# settings. Included before include(CPack) by windows_installer.cmake, and by
# nsis_check/, which builds a stand-in installer with these very settings
# (check_nsis.sh). Paths are taken from here, so both find the same files.

set(vaz_source_dir ${CMAKE_CURRENT_LIST_DIR}/..)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME VA_ZERIDIVE)
set(CPACK_PACKAGE_VENDOR "VA_ZERIDIVE developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control panel for networked 6284 video switchers")
set(CPACK_PACKAGE_FILE_NAME VA_ZERIDIVE-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY VA_ZERIDIVE)
# Named here (it is CPack's default) because the uninstaller below removes it.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "VA_ZERIDIVE ${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE ${vaz_source_dir}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The Start menu entry: program file name, then the entry's text.
set(CPACK_PACKAGE_EXECUTABLES VA_ZERIDIVE VA_ZERIDIVE)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME VA_ZERIDIVE)
set(CPACK_NSIS_DISPLAY_NAME "VA_ZERIDIVE ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME VA_ZERIDIVE.exe)
set(CPACK_NSIS_MUI_ICON ${vaz_source_dir}/res/windows/program.ico)
set(CPACK_NSIS_MUI_UNIICON ${vaz_source_dir}/res/windows/program.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for a 64-bit program: it installs under Program Files,
# not Program Files (x86), and registers its uninstaller in the 64-bit view.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# Offered, off unless chosen (and off in a silent install): vaz-ctl on the
# PATH, through the folder bin\ that holds only vaz-ctl.cmd, so that the
# program's DLLs stay off it; and a desktop icon, on the same page.
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_CREATE_DESKTOP_LINKS VA_ZERIDIVE)
# The NSIS commands below carry backslashes and dollars: CPack writes them
# into its configuration as they are.
set(CPACK_VERBATIM_VARIABLES ON)

# The program's settings: QSettings in the registry, under the organisation
# and application names the program gives Qt (both VA_ZERIDIVE, CWinApp),
# for each user apart.
set(vaz_settings_vendor_key "Software\\VA_ZERIDIVE")
set(vaz_settings_key "${vaz_settings_vendor_key}\\VA_ZERIDIVE")
set(vaz_installer_vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")

# A new install starts with show control off, whatever an earlier one was
# told: otherwise the reinstalled program would take OSC commands again at
# once, on every interface. Only the switch is cleared; the port and the
# targets stay for the day it is turned on again. The installing user's
# settings only: the installer cannot know the others'.
#
# A firewall rule for the switchers' port is offered too, No unless the
# user says Yes, and never in a silent install: the program and vaz-ctl may
# then receive on UDP 7000 from every network. An earlier install's rule is
# replaced, never doubled; the uninstaller removes it.
set(vaz_firewall_rule "VA_ZERIDIVE UDP 7000")
string(CONFIGURE [=[
  DeleteRegValue HKCU "@vaz_settings_key@\bridge" "enabled"
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Add a Windows Defender Firewall rule that lets VA_ZERIDIVE and vaz-ctl receive on UDP port 7000, where the switchers answer?" \
    /SD IDNO IDNO vaz_no_firewall_rule
  nsExec::Exec 'netsh advfirewall firewall delete rule name="@vaz_firewall_rule@"'
  Pop $0
  nsExec::Exec 'netsh advfirewall firewall add rule name="@vaz_firewall_rule@" dir=in action=allow protocol=UDP localport=7000 program="$INSTDIR\VA_ZERIDIVE.exe"'
  Pop $0
  nsExec::Exec 'netsh advfirewall firewall add rule name="@vaz_firewall_rule@" dir=in action=allow protocol=UDP localport=7000 program="$INSTDIR\vaz-ctl.exe"'
  Pop $0
  vaz_no_firewall_rule:
]=] CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)

# The user's settings go only when the user says so; a silent uninstall
# (/S, also the one a new install runs on the old version) keeps them, as
# Windows programs do. CPack removes its own install key after these lines,
# so it is removed here first, and the vendor's key with it when nothing
# else of the vendor's is left.
string(CONFIGURE [=[
  nsExec::Exec 'netsh advfirewall firewall delete rule name="@vaz_firewall_rule@"'
  Pop $0
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Also remove your VA_ZERIDIVE settings (following the switcher, show control)?" \
    /SD IDNO IDNO vaz_keep_settings
  DeleteRegKey HKCU "@vaz_settings_key@"
  DeleteRegKey /ifempty HKCU "@vaz_settings_vendor_key@"
  vaz_keep_settings:
  DeleteRegKey SHCTX "@vaz_installer_vendor_key@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
  DeleteRegKey /ifempty SHCTX "@vaz_installer_vendor_key@"
]=] CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS @ONLY)
