#!/usr/bin/env bash
# Runs kidsgame on the demo scene (--demo) in a window on its own Xvfb display, takes a screenshot, clicks
# the demo button with xdotool, takes another, and checks the demo was drawn and the click changed it.
# Usage: window_demo.sh <kidsgame> <work folder>. Exits 77 (skipped) when Xvfb is not installed.
set -uo pipefail

app=$1
work=$2
width=1280
height=720

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (apt-get install xvfb)"
    exit 77
fi
for tool in xdotool import compare convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (xdotool, imagemagick)"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- kidsgame log"
    cat "$work/app.log" 2>/dev/null
    exit 1
}

# A display number nobody holds (tests may run side by side).
display=""
for n in $(seq 91 160); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        Xvfb ":$n" -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 1 50); do
            DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && { display=":$n"; break; }
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        [ -n "$display" ] && break
        kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
    fi
done
[ -n "$display" ] || fail "no Xvfb display could be started"
export DISPLAY=$display

SDL_AUDIODRIVER=dummy "$app" --demo --width $width --height $height --data-dir "$work/data" --fresh >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the kidsgame window did not appear"
sleep 2

import -window root "$work/before.png" || fail "cannot take the first screenshot"
colours=$(convert "$work/before.png" -format %k info:)
[ "$colours" -gt 50 ] || fail "the window shows only $colours colours: the demo was not drawn"

# The button's centre: canvas (260, -200) from the centre, 1080 canvas units over the window height.
x=$(awk -v w=$width -v h=$height 'BEGIN { printf "%d", w / 2 + 260 * h / 1080 + 0.5 }')
y=$(awk -v w=$width -v h=$height 'BEGIN { printf "%d", h / 2 + 200 * h / 1080 + 0.5 }')
xdotool mousemove --window "$window" "$x" "$y" click 1 || fail "xdotool cannot click"
sleep 1.5

import -window root "$work/after.png" || fail "cannot take the second screenshot"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
changed=${changed%% *}
echo "pixels changed by the click: $changed"
[ "${changed%.*}" -gt 1000 ] 2>/dev/null || fail "the click on ($x, $y) changed only $changed pixels"

kill -0 "$app_pid" 2>/dev/null || fail "kidsgame stopped on its own"
echo "PASS"
