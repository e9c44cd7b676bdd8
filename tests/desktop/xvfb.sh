# Sourced by the window test and the window bench: start_xvfb DIR [WxHxDEPTH] starts an X
# server of its own (1024x768x24 unless given), sets xvfb to its process and exports DISPLAY
# (and a silent audio driver). The server
# picks a free display itself: window runs of other checkouts may start at the same moment, and
# two servers must never share one display.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${2:-1024x768x24}" -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    [ -s "$1/display" ] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -1 "$1/display")" SDL_AUDIODRIVER=dummy
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
