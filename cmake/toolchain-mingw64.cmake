# Cross-building the Windows program on Debian with MinGW-w64. The posix threads flavour of the
# compilers is the one whose C++ library has std::thread and std::mutex. Tests run through Wine.
# BRINDLEWOOD_WINDOWS_PREFIX names the folder holding the static toolkit and libpng.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_host x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${mingw_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_host}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_host}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_host} ${BRINDLEWOOD_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Passed on to every try_compile project, which reads this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRINDLEWOOD_WINDOWS_PREFIX)

set(wxWidgets_CONFIG_EXECUTABLE ${BRINDLEWOOD_WINDOWS_PREFIX}/bin/wx-config CACHE FILEPATH "")
# The toolkit's headers bring their assertions' file names into the program: written under the
# fixed name the toolkit itself was built with (scripts/windows/toolkit.sh), whatever folder holds
# the toolkit, so that the program's bytes do not depend on it.
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${BRINDLEWOOD_WINDOWS_PREFIX}=/toolkit")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${BRINDLEWOOD_WINDOWS_PREFIX}=/toolkit")
# The C and C++ runtimes linked in, so the program needs only the DLLs every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run.sh)
