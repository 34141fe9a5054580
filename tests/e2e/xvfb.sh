# Sourced by the window tests: start_xvfb WIDTH HEIGHT FOLDER starts a virtual X display of its
# own and exports DISPLAY. Xvfb picks a free display number itself (-displayfd), so tests that
# run side by side never share one. Sets xvfb_pid; returns 1 when no display comes up.
# xvfb_report FOLDER prints what a failed window test needs to tell: the display, whether its
# server still runs and answers, and the windows on it.
start_xvfb() {
    local out="$3/xvfb.display"
    : >"$out"
    # -noreset: by default the server starts over when its last client leaves, and that drops
    # every connection still in its handshake: the game connecting just as the probe below (or a
    # test's xdotool) leaves finds "no display" on a server that runs and answers.
    Xvfb -displayfd 1 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset >"$out" 2>"$3/xvfb.log" &
    xvfb_pid=$!
    local deadline=$((SECONDS + 30))
    until [ -s "$out" ] && DISPLAY=":$(head -n 1 "$out")" xdotool getdisplaygeometry >/dev/null 2>&1; do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$out")"
}

xvfb_report() {
    echo "--- the display ${DISPLAY:-(none)}: Xvfb $xvfb_pid $(kill -0 "$xvfb_pid" 2>/dev/null && echo runs || echo "has ended")"
    cat "$1/xvfb.log" 2>/dev/null
    local number=${DISPLAY#:}
    ls -l "/tmp/.X11-unix/X$number" 2>&1
    echo "lock /tmp/.X$number-lock: $([ -f "/tmp/.X$number-lock" ] && tr -d ' ' <"/tmp/.X$number-lock" || echo none)"
    xdpyinfo 2>&1 | grep -E "^(name of display|version number|number of screens)|dimensions|unable" || echo "xdpyinfo: no answer"
    echo "--- windows on it (id, name, pid, map state)"
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
        echo "$id $(xprop -id "$id" WM_NAME _NET_WM_PID 2>/dev/null | tr '\n' ' ') $(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ { print $3 }')"
    done
}
