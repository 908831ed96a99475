# The Windows downloads: a zip of the program, its licence and a readme, and an NSIS installer (for
# the current user by default, for every user on request), both holding the stripped program and,
# when BRINDLEWOOD_BUNDLE_DIR names a folder, its yt-dlp.exe, ffmpeg.exe and ffprobe.exe where present.
find_program(MAKENSIS makensis REQUIRED)
find_program(ZIP zip REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(BRINDLEWOOD_BUNDLE_DIR "" CACHE PATH "Folder whose yt-dlp.exe, ffmpeg.exe and ffprobe.exe go beside the program")
set(package_stage ${CMAKE_BINARY_DIR}/package-stage)
set(windows_installer ${CMAKE_BINARY_DIR}/Brindlewood-${PROJECT_VERSION}-setup.exe)
set(windows_archive ${CMAKE_BINARY_DIR}/Brindlewood-${PROJECT_VERSION}-windows.zip)
set(installer_script ${CMAKE_SOURCE_DIR}/resources/installer/brindlewood.nsi)
file(GLOB installer_includes ${CMAKE_SOURCE_DIR}/resources/installer/*.nsh)

# The installer speaks every language of po/LINGUAS: Modern UI's language for each and our texts
# (resources/installer/texts.nsh) as the catalogues translate them.
set(installer_languages ${CMAKE_BINARY_DIR}/installer-languages.nsh)
set(installer_texts_script ${CMAKE_SOURCE_DIR}/scripts/windows/installer-texts.py)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS installer_catalogues REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" installer_catalogues "${installer_catalogues}")
list(TRANSFORM installer_catalogues PREPEND ${CMAKE_SOURCE_DIR}/po/)
list(TRANSFORM installer_catalogues APPEND .po)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
add_custom_command(OUTPUT ${installer_languages}
  COMMAND ${CMAKE_COMMAND} -E env MSGFMT=${MSGFMT} ${Python3_EXECUTABLE} ${installer_texts_script} langstrings
          ${CMAKE_SOURCE_DIR}/resources/installer/texts.nsh ${CMAKE_SOURCE_DIR}/po ${installer_languages}
  DEPENDS ${installer_texts_script} ${CMAKE_SOURCE_DIR}/resources/installer/texts.nsh ${CMAKE_SOURCE_DIR}/po/LINGUAS
          ${installer_catalogues}
  COMMENT "Writing the installer's languages from the catalogues"
  VERBATIM)

# The zip also carries the licence and a short readme of the one step left to the user, getting
# yt-dlp; with Windows' line ends, for Notepad.
set(zip_documents ${CMAKE_BINARY_DIR}/zip-documents)
configure_file(${CMAKE_SOURCE_DIR}/resources/installer/zip-readme.txt.in ${zip_documents}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${zip_documents}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
set(staged_documents ${package_stage}/Brindlewood/README.txt ${package_stage}/Brindlewood/LICENSE.txt)

set(bundle_commands)
set(bundle_define)
set(bundled_files)
set(staged_bundle)
if(BRINDLEWOOD_BUNDLE_DIR)
  foreach(program yt-dlp.exe ffmpeg.exe ffprobe.exe)
    if(EXISTS ${BRINDLEWOOD_BUNDLE_DIR}/${program})
      list(APPEND bundled_files ${BRINDLEWOOD_BUNDLE_DIR}/${program})
      list(APPEND staged_bundle ${package_stage}/Brindlewood/${program})
    endif()
  endforeach()
  if(NOT bundled_files)
    message(FATAL_ERROR "No yt-dlp.exe, ffmpeg.exe or ffprobe.exe in ${BRINDLEWOOD_BUNDLE_DIR}")
  endif()
  set(bundle_commands COMMAND ${CMAKE_COMMAND} -E copy ${bundled_files} ${package_stage}/Brindlewood)
  set(bundle_define -DBUNDLE=${BRINDLEWOOD_BUNDLE_DIR})
endif()

# Named one by one, in one order: zip -r would take a folder's files in the order the file system
# lists them, which may differ between machines.
set(zipped_files brindlewood.exe README.txt LICENSE.txt)
foreach(program ${bundled_files})
  get_filename_component(name ${program} NAME)
  list(APPEND zipped_files ${name})
endforeach()
list(SORT zipped_files)
list(TRANSFORM zipped_files PREPEND Brindlewood/)

# Every time the downloads carry is SOURCE_DATE_EPOCH (scripts/build-windows.sh sets it to the last
# commit's time), so that the same commit makes the same bytes: the linker and strip write it into
# the program's header, and the staged program gets it as its file time, which the zip (in UTC,
# as zip writes local times) and the installer record. A new value relinks and repackages.
string(TIMESTAMP source_date_epoch "%s" UTC)
set(source_date_file ${CMAKE_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${source_date_file} CONTENT "${source_date_epoch}\n")
set(with_source_date ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${source_date_epoch})
set_target_properties(brindlewood PROPERTIES
  CXX_LINKER_LAUNCHER "${with_source_date}"
  LINK_DEPENDS ${source_date_file})

add_custom_command(OUTPUT ${windows_installer} ${windows_archive}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_stage} ${windows_archive}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_stage}/Brindlewood
  COMMAND ${with_source_date} ${CMAKE_STRIP} -o ${package_stage}/Brindlewood/brindlewood.exe $<TARGET_FILE:brindlewood>
  ${bundle_commands}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_documents}/README.txt ${zip_documents}/LICENSE.txt ${package_stage}/Brindlewood
  COMMAND touch -d @${source_date_epoch} ${package_stage}/Brindlewood/brindlewood.exe ${staged_bundle}
          ${staged_documents} ${package_stage}/Brindlewood
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_stage} ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X ${windows_archive}
          Brindlewood/ ${zipped_files}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM=${package_stage}/Brindlewood/brindlewood.exe
          -DICON=${windows_icon} -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE -DLANGUAGES=${installer_languages}
          ${bundle_define} -DOUTFILE=${windows_installer} ${installer_script}
  DEPENDS brindlewood ${installer_script} ${installer_includes} ${installer_languages} ${windows_icon} ${bundled_files}
          ${source_date_file}
          ${zip_documents}/README.txt ${zip_documents}/LICENSE.txt
  COMMENT "Making the Windows zip and installer"
  VERBATIM)
add_custom_target(windows-packages ALL DEPENDS ${windows_installer} ${windows_archive})
