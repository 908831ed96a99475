# What a Linux desktop needs beside the program: the menu entry, the icon in the hicolor theme,
# the AppStream metadata that software centres read, the manual page and the package documents.
# The menu entry is named after the program: GNOME ties a running window to its entry by the
# program's name (the Wayland application id, the X11 window class), and that name is brindlewood.
# Software centres know the program by its AppStream id, which points them at that entry.
set(app_id org.brindlewood.Brindlewood)

# Both translated from po/ at build time (po/CMakeLists.txt).
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brindlewood.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/brindlewood.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS icon_sizes)
  install(FILES resources/icons/brindlewood-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME brindlewood.png)
endforeach()

# Manual page and changelog go compressed, as Debian policy asks; -n keeps the bytes reproducible.
find_program(GZIP gzip REQUIRED)
set(compressed_docs)
foreach(doc package/brindlewood.1 package/changelog)
  get_filename_component(doc_name ${doc} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/package/${doc_name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/package
    COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/resources/${doc} > ${compressed}
    DEPENDS resources/${doc} VERBATIM)
  list(APPEND compressed_docs ${compressed})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/brindlewood.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz resources/package/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
