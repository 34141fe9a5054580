#!/usr/bin/env bash
# Builds the game and its content (not the tests) with the default preset and starts it in a window.
# Extra arguments go to the game, e.g. `bash scripts/run.sh --fullscreen` or `--headless --frames 60`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kidsgame
exec build/default/app/kidsgame "$@"
