# Sourced by the build scripts: with BRINDLEWOOD_COMPILER_CACHE naming a folder (as CI sets it), the
# program and its tests are compiled through ccache into that folder, so that a file compiled
# before, with the same compiler, flags and headers, is not compiled again; without it, directly.
# Either way the build folder is configured to match (compiler_cache_options).
# The cache holds compiled files, never a program: every build still links, runs and is checked
# anew, and the second side of every comparison (scripts/check-reproducible.sh) compiles without it.
compiler_cache_options=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
if [[ -n "${BRINDLEWOOD_COMPILER_CACHE:-}" ]]; then
  export CCACHE_DIR="$BRINDLEWOOD_COMPILER_CACHE" CCACHE_MAXSIZE=4G
  # A clone in another folder finds what one here compiled: paths below the checkout are hashed as
  # relative ones, and the build folder's name is left out (it reaches only the tests' debug
  # information, never a download: scripts/windows/check-folder-names.sh).
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  # A file not in the cache is compiled once, not preprocessed first as well: the headers it read
  # come from the compiler's own dependency list (on 2 cores the sanitized build with an empty
  # cache took 128 s, 118 s so, and 116 s with no cache; with every file cached, 5 s).
  export CCACHE_DEPEND=true
  compiler_cache_options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
