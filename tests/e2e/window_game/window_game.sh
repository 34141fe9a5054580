#!/usr/bin/env bash
# Runs kidsgame as `bash scripts/run.sh` does (a window, no flags beyond the size and the data
# folder) on a virtual X display, driven by an input script through the window's pointer:
# consent, main screen, start, an activity. Checks the window drew the main screen.
# Usage: window_game.sh <kidsgame> <work folder>. Exits 77 (skipped) when xvfb-run is missing.
set -uo pipefail

app=$1
work=$2

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (apt-get install xvfb)"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null' EXIT
source "$(dirname "$0")/../xvfb.sh"
start_xvfb 1280 720 "$work" || { echo "FAIL: no Xvfb display could be started"; cat "$work/xvfb.log"; exit 1; }

cat >"$work/script.txt" <<SCRIPT
wait-active Canvas/UIClone/UIMsgProtection 20
tap-object Canvas/UIClone/UIMsgProtection/BtnAccept
wait-active Canvas/UIClone/UIMain 10
wait 0.5
screenshot $work/main.png
tap-object Canvas/UIClone/UIMain/BtnStart
wait 1
expect-missing Canvas/UIClone/UIMain
SCRIPT

# Under the sanitizers: the display's system libraries (D-Bus, the GL driver) leak at exit; the
# headless tests check our own code for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Deadlines grow with the build: a sanitizer build runs several times slower (see kids_e2e).
limit=$(awk -v s="${KIDS_DEADLINE_SCALE:-1}" 'BEGIN { printf "%d", 120 * s }')
SDL_AUDIODRIVER=dummy timeout "$limit" \
    "$app" --width 1280 --height 720 --fresh --data-dir "$work/data" --input-script "$work/script.txt" \
    >"$work/stdout.log" 2>"$work/app.log"
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: kidsgame ended with status $status"
    cat "$work/app.log"
    exit 1
fi
[ -s "$work/main.png" ] || { echo "FAIL: no screenshot of the main screen"; exit 1; }
if command -v convert >/dev/null; then
    colours=$(convert "$work/main.png" -format %k info:)
    [ "$colours" -gt 50 ] || { echo "FAIL: the window shows only $colours colours"; exit 1; }
fi
echo "PASS"
