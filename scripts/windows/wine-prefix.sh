# Sourced inside a virtual display: a fresh Wine prefix under the given build folder, and one Wine
# server kept up until the calling script ends. Every Wine command must run inside the same display:
# a server started without one breaks later windows in its prefix.
# Usage: source wine-prefix.sh BUILD_DIR
export WINEPREFIX="$1/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k || true' EXIT
wineboot --init
# Windows 10, as the program's users have it (Wine 8 says Windows 7 by default): the toolkit asks a
# Windows 10 for the user's display languages, and an older one only for its formats.
wine winecfg /v win10
# No window manager runs on the virtual display, and Wine waited about 2 s for one each time it hid
# or destroyed a window it had handed to the manager (measured: a dialog test took 2.4 s managed,
# 0.4 s not). Nothing else here differs: with no manager, Wine placed and focused windows either way.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
