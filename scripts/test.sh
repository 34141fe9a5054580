#!/usr/bin/env bash
# Builds everything (engine, game, tools, content) with one preset and runs its tests, then its
# screenshots step: the tests that draw the windows into <build>/screenshots for people to look at.
#   bash scripts/test.sh            the default preset
#   bash scripts/test.sh asan       the sanitizer preset
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake --preset "$preset" -DKIDS_WERROR="$werror"
cmake --build --preset "$preset" -j "$(nproc)"
# As many tests side by side as the machine has cores.
ctest --preset "$preset" -j "$(nproc)"
ctest --preset "$preset-screenshots" -j "$(nproc)"
# The browser version, once (the sanitizer preset runs the native suites only): the engine's
# window-less suites compiled to WebAssembly under Node, and the game's site in headless Chromium
# played by touch (tests/browser/). Only a machine without Debian's emscripten cannot build it;
# there the step says so and is left out.
if [ "$preset" = default ]; then
  if command -v emcc >/dev/null; then
    bash scripts/web-build.sh
    cmake --build --preset web -j "$(nproc)"
    ctest --preset web -j "$(nproc)"
  else
    echo "SKIPPED: the browser suite: emcc is missing (Debian's package emscripten), so the web build cannot be made here"
  fi
fi
