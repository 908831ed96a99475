# Run as a script (cmake -P) at build time: writes OUTPUT, a C++ source that holds the PNG files
# named in ICONS (a ';'-separated list, smallest first) as byte arrays, so that the program carries
# its icon wherever it runs from.
if(NOT OUTPUT OR NOT ICONS)
  message(FATAL_ERROR "usage: cmake -DOUTPUT=file.cpp -DICONS=a.png;b.png -P EmbedIcons.cmake")
endif()

# CMake's regular expressions have no counted repetition.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)
set(arrays "")
set(entries "")
set(index 0)
foreach(icon IN LISTS ICONS)
  file(READ "${icon}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line keeps the generated file readable in a diff or a debugger.
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  get_filename_component(name "${icon}" NAME)
  string(APPEND arrays "// ${name}\nconst unsigned char Png${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {Png${index}, sizeof Png${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Made at build time from resources/icons by cmake/EmbedIcons.cmake.
#include \"platform/EmbeddedIcons.h\"

namespace {

${arrays}
}  // namespace

const EmbeddedPng EmbeddedApplicationIcons[] = {
${entries}};
const std::size_t EmbeddedApplicationIconCount = ${index};
")

file(WRITE "${OUTPUT}" "${content}")
