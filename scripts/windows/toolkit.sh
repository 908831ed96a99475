# Sourced by build-windows.sh: the static libpng and wxMSW that the Windows program links, built
# from Debian's own source packages and kept under a cache folder named after everything that
# shapes the result, so that a second build reuses them and a change of version or option does not.

. "$(dirname "${BASH_SOURCE[0]}")/../debian-registry.sh"

cache_root="${BRINDLEWOOD_WINDOWS_CACHE:-/var/cache/brindlewood-windows}"
host=x86_64-w64-mingw32
wx_package=wxwidgets3.2
png_package=libpng1.6

# --enable-pch: the toolkit compiled against its precompiled headers, in half the time (toolkit and
# program 6 min against 12 on 2 cores, measured on 2027-01-03).
wx_options=(--host="$host" --with-msw --disable-shared --disable-debug_info
  --with-zlib=sys --with-libpng=sys --without-libjpeg --without-libtiff --without-expat
  --without-liblzma --without-regex --without-opengl --disable-xrc --disable-html --disable-aui
  --disable-stc --disable-richtext --disable-propgrid --disable-ribbon --disable-mediactrl
  --disable-webview --disable-sockets --enable-repro-build --enable-pch)

fetch_sources() {
  local apt_dir="$cache_root/apt" suite
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$cache_root/src"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$(debian_mirror)" "$suite" > "$apt_dir/src.sources"
  if ! ls "$cache_root/src/${wx_package}"_*.orig.tar.* "$cache_root/src/${png_package}"_*.orig.tar.* >/dev/null 2>&1; then
    private_apt "$apt_dir" apt-get update
    (cd "$cache_root/src" && private_apt "$apt_dir" apt-get source --download-only "$wx_package" "$png_package")
  fi
}

source_tarball() {
  ls "$cache_root/src/$1"_*.orig.tar.* | sort -V | tail -n 1
}

# No folder the toolkit is built or installed in may enter a program: the toolkit's assertions name
# their source files (__FILE__, about 800 of them), and so do the inline ones of its headers that a
# program compiles. Those paths are written as fixed names instead, so that a toolkit built in any
# folder, and a program built against it from any folder, give the same bytes. (--enable-repro-build
# above keeps the day the toolkit was compiled out of its version text, for the same reason.)
# Usage: path_free_flags BUILD_FOLDER PREFIX
path_free_flags() {
  echo "-ffile-prefix-map=$1=/toolkit-build -ffile-prefix-map=$2=/toolkit"
}

# The cache key: both source versions, the compiler's version, every option and flag, and the edit
# made to the configured toolkit. (scripts/windows/check-toolkit-key.sh compares it with the key of
# the toolkit last shown to give the same bytes when compiled in another folder.)
toolkit_key() {
  fetch_sources >&2
  { basename "$(source_tarball "$wx_package")"; basename "$(source_tarball "$png_package")"
    "$host-g++-posix" --version | head -n 1; printf '%s\n' "${wx_options[@]}"
    path_free_flags BUILD_FOLDER PREFIX; declare -f fix_install_prefix_name; } | sha256sum | cut -c1-16
}

toolkit_prefix() {
  local key wx_version
  key="$(toolkit_key)"
  wx_version="$(basename "$(source_tarball "$wx_package")" | sed -E 's/^[^_]+_([^+]+).*/\1/')"
  echo "$cache_root/wxmsw-$wx_version-$key"
}

# configure writes the install folder into the toolkit's setup.h as wxINSTALL_PREFIX, and the toolkit
# compiles it into every program as the answer of wxGetInstallPrefix, a Unix folder for plugins and
# catalogues that nothing on Windows asks for. A fixed name keeps the cache folder out of the program.
# Run in the toolkit's build folder, after configure.
fix_install_prefix_name() {
  local setup_h
  setup_h="$(echo lib/wx/include/*/wx/setup.h)"
  grep -q '^#define wxINSTALL_PREFIX ' "$setup_h"
  sed -i 's|^#define wxINSTALL_PREFIX .*|#define wxINSTALL_PREFIX "/toolkit"|' "$setup_h"
}

build_toolkit() {
  local prefix="$1" work
  work="$(mktemp -d "$cache_root/build.XXXXXX")"
  trap 'rm -rf "$work"' RETURN
  rm -rf "$prefix"
  export CC="$host-gcc-posix" CXX="$host-g++-posix"

  local path_free jobs
  path_free="$(path_free_flags "$work" "$prefix")"
  jobs="$(bash scripts/build-jobs.sh)"

  tar -xf "$(source_tarball "$png_package")" -C "$work"
  (cd "$work"/libpng-* && ./configure --host="$host" --prefix="$prefix" --disable-shared \
     CPPFLAGS="-I/usr/$host/include $path_free" LDFLAGS="-L/usr/$host/lib" && make -j"$jobs" && make install)

  tar -xf "$(source_tarball "$wx_package")" -C "$work"
  mkdir "$work/wx-build"
  (cd "$work/wx-build" && "$(echo "$work"/wxWidgets-*)/configure" --prefix="$prefix" "${wx_options[@]}" \
     CPPFLAGS="-I$prefix/include $path_free" LDFLAGS="-L$prefix/lib" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
     && fix_install_prefix_name && make -j"$jobs" && make install)
  touch "$prefix/.complete"
}
