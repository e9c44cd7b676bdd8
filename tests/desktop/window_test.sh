#!/usr/bin/env bash
# Runs the desktop host for real under Xvfb, clicks with xdotool like a player, and checks
# from the host's event log that the game reacted: the play button opens the activity board.
set -euo pipefail
desktop="$1"; assets="$2"
work="$(mktemp -d)"
trap 'kill "${game:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }; done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$desktop" --assets "$assets" --data "$work/data" --event-log "$work/events" --size 960x640 >"$work/out" 2>&1 &
game=$!

# wait_for TEXT SECONDS: until the event log has a line with TEXT.
wait_for() {
    for _ in $(seq $(($2 * 10))); do
        grep -q "$1" "$work/events" 2>/dev/null && return 0
        kill -0 "$game" 2>/dev/null || { echo "the game ended early"; cat "$work/out"; exit 1; }
        sleep 0.1
    done
    echo "no '$1' in the event log after $2 s:"; cat "$work/events" 2>/dev/null; tail -20 "$work/out"; exit 1
}

wait_for "scene MainMenu" 60
sleep 1.5 # the fade into the menu ends
win="$(xdotool search --sync --name 'lagovine' | head -1)"
# The play button, in window pixels (the window shows the 960 x 640 design area unscaled).
px="$3"; py="$4"
xdotool mousemove --window "$win" "$px" "$py" click 1
wait_for "touch down" 10
wait_for "scene GamePlaySceneSelection" 20
echo "window test: the play button opened the activity board"

# Hiding the window sends the game to the background; showing it again brings it back.
xdotool windowunmap --sync "$win"
wait_for "^background" 10
xdotool windowmap --sync "$win"
wait_for "^foreground" 10
echo "window test: hidden and shown again, the game went to the background and came back"
