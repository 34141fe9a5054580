#!/usr/bin/env bash
# Builds the game and its content (not the tests) with the default preset and starts it in a window;
# `--web` builds the browser version instead and serves it on 127.0.0.1 (its address is printed).
# Extra arguments go to the game, e.g. `bash scripts/run.sh --fullscreen` or `--headless --frames 60`.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it stops at once and says what to do instead,
# rather than running a game nobody can see; --headless, --help and an SDL video driver chosen
# through SDL_VIDEODRIVER need no display.
set -euo pipefail
cd "$(dirname "$0")/.."

# --web [--port N]: the browser version, built and served on 127.0.0.1 with nginx (scripts/web-serve.sh).
if [ "${1:-}" = "--web" ]; then
  shift
  bash scripts/web-build.sh
  exec bash scripts/web-serve.sh "$@"
fi

needs_display=1
for arg in "$@"; do
  case "$arg" in
    --headless | --help | -h) needs_display=0 ;;
  esac
done
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then needs_display=0; fi
if [ "$needs_display" -eq 1 ]; then
  cat >&2 <<'MSG'
run.sh: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so a game window
could not be seen. Instead:
  bash scripts/run.sh --headless --frames 600 --screenshot shot.png   # play 10 s unseen, keep the last frame
  bash scripts/run.sh --headless --autoplay --autoplay-cycles 1        # play every activity once
  xvfb-run -a bash scripts/run.sh                                      # a window on a virtual display
MSG
  exit 2
fi

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kidsgame
exec build/default/app/kidsgame "$@"
