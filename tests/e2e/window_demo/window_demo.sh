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
    echo "--- kidsgame log ($( [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null && echo "pid $app_pid runs" || echo "not running"))"
    cat "$work/app.log" 2>/dev/null
    [ -n "$xvfb_pid" ] && xvfb_report "$work"
    exit 1
}

source "$(dirname "$0")/../xvfb.sh"
start_xvfb $width $height "$work" || fail "no Xvfb display could be started: $(cat "$work/xvfb.log")"

# Only X, the display made above (left to choose, SDL would try Wayland first where it finds one).
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$app" --demo --width $width --height $height --data-dir "$work/data" --fresh >"$work/app.log" 2>&1 &
app_pid=$!

# Searched again until found: xdotool gives up with an X error when a window that SDL makes
# while it starts (and destroys again) goes away under its search.
window=""
deadline=$((SECONDS + 60))
while [ -z "$window" ]; do
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "kidsgame stopped before its window appeared"
    [ $SECONDS -lt $deadline ] || fail "the kidsgame window did not appear within 60 s"
    sleep 0.2
done

# A slow machine (two cores, a sanitizer build) may show the window long before its first frame:
# the screenshot is retaken until the demo is drawn or the deadline passes.
deadline=$((SECONDS + 60))
while :; do
    import -window root "$work/before.png" || fail "cannot take the first screenshot"
    colours=$(convert "$work/before.png" -format %k info:)
    [ "$colours" -gt 50 ] && break
    [ $SECONDS -lt $deadline ] || fail "the window shows only $colours colours after 60 s: the demo was not drawn"
    kill -0 "$app_pid" 2>/dev/null || fail "kidsgame stopped before drawing the demo"
    sleep 0.2
done
echo "the demo was drawn ($colours colours)"

# The button's centre: canvas (260, -200) from the centre, 1080 canvas units over the window height.
x=$(awk -v w=$width -v h=$height 'BEGIN { printf "%d", w / 2 + 260 * h / 1080 + 0.5 }')
y=$(awk -v w=$width -v h=$height 'BEGIN { printf "%d", h / 2 + 200 * h / 1080 + 0.5 }')
xdotool mousemove --window "$window" "$x" "$y" click 1 || fail "xdotool cannot click"

# The click's answer is retaken until it shows, as above.
deadline=$((SECONDS + 60))
while :; do
    import -window root "$work/after.png" || fail "cannot take the second screenshot"
    changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
    changed=${changed%% *}
    [ "${changed%.*}" -gt 1000 ] 2>/dev/null && break
    [ $SECONDS -lt $deadline ] || fail "the click on ($x, $y) changed only $changed pixels within 60 s"
    kill -0 "$app_pid" 2>/dev/null || fail "kidsgame stopped after the click"
    sleep 0.2
done
echo "pixels changed by the click: $changed"

kill -0 "$app_pid" 2>/dev/null || fail "kidsgame stopped on its own"
echo "PASS"
