#!/usr/bin/env bash
# Builds the libraries the browser build links from Debian's own source packages with Debian's
# emscripten, static, into a prefix under the build folder keyed by the packages' versions, the
# compiler's version and this script: a second build with the same key reuses the prefix at once.
# The source entries are given to apt through its own options (a private sources list and lists
# folder under build/web-deps/apt), so the machine's apt sources stay as they are.
# Prints the prefix's path on its last line of output. KIDS_JOBS sets the parallel jobs,
# KIDS_WEB_DEPS_DIR another folder for the cache (default build/web-deps).
set -euo pipefail
cd "$(dirname "$0")/.."
top="${KIDS_WEB_DEPS_DIR:-$PWD/build/web-deps}"
mkdir -p "$top" && top=$(cd "$top" && pwd)
jobs="${KIDS_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
# Node 20 runs emscripten 3.1.6's output (configure checks, try_run) only without its own fetch.
export NODE_OPTIONS=--no-experimental-fetch

# Source package names; the header-only libraries come from the installed -dev packages below.
sources=(zlib libpng1.6 libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer libzip pugixml
  libdeflate libmd googletest)

apt_dir="$top/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1" -qq)
if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  apt-get "${apt_opts[@]}" update
fi

# The key: every source package's version, the compiler and this script.
versions=""
for pkg in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk -v p="$pkg" '
    /^Package: / { name = $2 } /^Binary: / { bin = $0 }
    /^Version: / { if (name == p || index(bin, " " p)) print $2 }' | sort -V | tail -1)
  [ -n "$v" ] || { echo "web-deps: no source package for $pkg" >&2; exit 1; }
  versions+="$pkg=$v "
done
key=$( { echo "$versions"; emcc --version | head -1; cat "$0"; } | sha256sum | cut -c1-16)
prefix="$top/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  echo "web-deps: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi

work="$top/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
echo "web-deps: building into $prefix ($versions)" >&2
start=$(date +%s)

fetch() { # fetch PKG -> prints the unpacked source folder
  local pkg=$1 dir="$work/src-$1"
  mkdir -p "$dir"
  # Lists kept from an earlier build may name a version the archive has dropped: refresh once.
  (cd "$dir" && { apt-get "${apt_opts[@]}" source --only-source "$pkg" >/dev/null 2>&1 ||
    { apt-get "${apt_opts[@]}" update && apt-get "${apt_opts[@]}" source --only-source "$pkg" >/dev/null; }; })
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

export CFLAGS="-Oz" CXXFLAGS="-Oz -fwasm-exceptions"
cmake_lib() { # cmake_lib SRC_DIR [cmake options...]
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/_build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
    "$@" >"$src/_configure.log" 2>&1 || { tail -30 "$src/_configure.log" >&2; return 1; }
  cmake --build "$src/_build" -j "$jobs" >"$src/_build.log" 2>&1 || { tail -30 "$src/_build.log" >&2; return 1; }
  cmake --install "$src/_build" >/dev/null
}
step() { echo "web-deps: $1 ($(($(date +%s) - start)) s)" >&2; }

# zlib's CMake needs a file Debian's tarball leaves out; its own configure works.
src=$(fetch zlib)
(cd "$src" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
  emmake make -j "$jobs" libz.a >/dev/null && make install >/dev/null) 2>&1 | grep -v '^emconfigure\|^emmake' >&2 || true
[ -f "$prefix/lib/libz.a" ] || { echo "web-deps: zlib failed" >&2; exit 1; }
step zlib

cmake_lib "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF -DZLIB_ROOT="$prefix"
step libpng

cmake_lib "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
step SDL2

cmake_lib "$(fetch freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"
step freetype

cmake_lib "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DZLIB_ROOT="$prefix"
step SDL2_image

cmake_lib "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
step SDL2_ttf

# OGG through the library's own stb_vorbis: no libogg or libvorbis needed.
cmake_lib "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
step SDL2_mixer

cmake_lib "$(fetch libzip)" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_ROOT="$prefix"
step libzip

cmake_lib "$(fetch pugixml)" -DPUGIXML_BUILD_TESTS=OFF
step pugixml

cmake_lib "$(fetch googletest)" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON
step googletest

# libdeflate's install step wants more than the library: the archive and its header are enough.
src=$(fetch libdeflate)
(cd "$src" && emmake make -j "$jobs" CC=emcc AR=emar DISABLE_SHARED=1 libdeflate.a >/dev/null 2>&1)
cp "$src/libdeflate.a" "$prefix/lib/" && cp "$src/libdeflate.h" "$prefix/include/"
step libdeflate

# MD5 without OpenSSL.
src=$(fetch libmd)
(cd "$src" && emconfigure ./configure --disable-shared --prefix="$prefix" >/dev/null 2>&1 &&
  emmake make -j "$jobs" >/dev/null 2>&1 && make install >/dev/null 2>&1)
[ -f "$prefix/lib/libmd.a" ] || { echo "web-deps: libmd failed" >&2; exit 1; }
step libmd

# Header-only libraries, as Debian installs them.
for h in nlohmann glm CLI stb; do cp -r "/usr/include/$h" "$prefix/include/"; done

rm -rf "$work"
echo "$versions" >"$prefix/.complete"
step done
echo "$prefix"
