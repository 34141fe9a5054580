#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build of the game and its content in
# build/package with Debian's hardening flags, then cpack. The package lands in build/package/
# as kidsgame_<version>_<arch>.deb and lintian's verdict is printed (packaging/README.md).
#   bash scripts/package.sh
#   sudo apt install ./build/package/kidsgame_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/package
# dpkg-buildflags gives the flags Debian builds its own packages with; CMake reads CFLAGS,
# CXXFLAGS and LDFLAGS but not CPPFLAGS, so the preprocessor flags go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $CPPFLAGS"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
# Only what the package holds: the game, its content and the desktop files (no tests).
cmake --build "$build" -j "$(nproc)" --target kidsgame packaging_files
rm -f "$build"/kidsgame_*.deb
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build"
deb="$(ls "$build"/kidsgame_*.deb)"
echo "lintian:"
lintian --display-info --pedantic "$deb" 2>/dev/null || true
echo "package: $deb"
echo "install it with: sudo apt install ./$deb    remove it with: sudo apt remove kidsgame"
