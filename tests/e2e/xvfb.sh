# Sourced by the window tests: start_xvfb WIDTH HEIGHT FOLDER starts a virtual X display of its
# own and exports DISPLAY. Xvfb picks a free display number itself (-displayfd), so tests that
# run side by side never share one. Sets xvfb_pid; returns 1 when no display comes up.
start_xvfb() {
    local out="$3/xvfb.display"
    : >"$out"
    Xvfb -displayfd 1 -screen 0 "${1}x${2}x24" -nolisten tcp >"$out" 2>"$3/xvfb.log" &
    xvfb_pid=$!
    local deadline=$((SECONDS + 30))
    until [ -s "$out" ] && DISPLAY=":$(head -n 1 "$out")" xdotool getdisplaygeometry >/dev/null 2>&1; do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$out")"
}
