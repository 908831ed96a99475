# The Windows program's resources: Brindlewood's own icon, made from the committed PNGs (16 to 256
# pixels, the largest kept as PNG as Windows expects), its version and its manifest, both carrying
# the project's version.
find_program(ICOTOOL icotool REQUIRED)

set(resources_out ${CMAKE_BINARY_DIR}/resources)
set(windows_icon ${resources_out}/brindlewood.ico)
set(icon_pngs_small)
foreach(size IN LISTS icon_sizes)
  if(NOT size EQUAL 256)
    list(APPEND icon_pngs_small ${CMAKE_SOURCE_DIR}/resources/icons/brindlewood-${size}.png)
  endif()
endforeach()
set(icon_png_256 ${CMAKE_SOURCE_DIR}/resources/icons/brindlewood-256.png)
add_custom_command(OUTPUT ${windows_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${resources_out}
  COMMAND ${ICOTOOL} -c -o ${windows_icon} ${icon_pngs_small} --raw=${icon_png_256}
  DEPENDS ${icon_pngs_small} ${icon_png_256}
  VERBATIM)

set(BRINDLEWOOD_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/version.h.in ${resources_out}/version.h @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/brindlewood.manifest.in ${resources_out}/brindlewood.manifest @ONLY)

target_sources(brindlewood PRIVATE resources/brindlewood.rc)
target_include_directories(brindlewood PRIVATE ${resources_out})
set_source_files_properties(resources/brindlewood.rc PROPERTIES
  OBJECT_DEPENDS "${windows_icon};${resources_out}/version.h;${resources_out}/brindlewood.manifest")
