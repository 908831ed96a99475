# The Windows downloads: a zip of the program and an NSIS installer (Program Files, a Start-menu
# shortcut, an uninstaller registered with Windows), both holding the stripped program.
find_program(MAKENSIS makensis REQUIRED)
find_program(ZIP zip REQUIRED)

set(package_stage ${CMAKE_BINARY_DIR}/package-stage)
set(windows_installer ${CMAKE_BINARY_DIR}/Brindlewood-${PROJECT_VERSION}-setup.exe)
set(windows_archive ${CMAKE_BINARY_DIR}/Brindlewood-${PROJECT_VERSION}-windows.zip)
set(installer_script ${CMAKE_SOURCE_DIR}/resources/installer/brindlewood.nsi)

add_custom_command(OUTPUT ${windows_installer} ${windows_archive}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_stage} ${windows_archive}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_stage}/Brindlewood
  COMMAND ${CMAKE_STRIP} -o ${package_stage}/Brindlewood/brindlewood.exe $<TARGET_FILE:brindlewood>
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_stage} ${ZIP} -q -r -X ${windows_archive} Brindlewood
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM=${package_stage}/Brindlewood/brindlewood.exe
          -DOUTFILE=${windows_installer} ${installer_script}
  DEPENDS brindlewood ${installer_script}
  COMMENT "Making the Windows zip and installer"
  VERBATIM)
add_custom_target(windows-packages ALL DEPENDS ${windows_installer} ${windows_archive})
