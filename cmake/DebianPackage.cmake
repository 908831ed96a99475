# `cpack -G DEB` in a build folder makes brindlewood_VERSION_ARCH.deb. Its Depends are the shared
# libraries the program links (found by dpkg-shlibdeps: the wxWidgets and GTK runtimes), the
# downloader, and the opener of folders. Debian's youtube-dl is an empty package that installs
# only yt-dlp, so the package names yt-dlp itself. Without ffmpeg, yt-dlp cannot join the separate
# video and audio streams many sites serve, and falls back to a poorer single file or leaves two.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlewood)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brindlewood developers <brindlewood@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "download the media of a web page into a folder")
# The extended description; CPack puts the summary above it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Brindlewood is a small desktop front end for the yt-dlp media downloader.
Type the address of a media page, pick a folder and click Download: yt-dlp
saves the media into that folder under its title while a gauge moves. The
folder can be opened in the file manager afterwards.
.
With ffmpeg installed, yt-dlp joins the separate video and audio streams
that many sites serve into one file. A youtube-dl program on the search
path is run only where no yt-dlp is found.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "yt-dlp, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
