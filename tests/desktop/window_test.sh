#!/usr/bin/env bash
# Runs the desktop host for real under Xvfb, clicks with xdotool like a player, and checks
# from the host's event log that the game reacted: "more games" stops at the grown-up gate
# (a tap or the back key goes back with nothing opened, a 3 s hold shows the link), the play
# button opens the activity board, the splash's timed steps keep to the wall clock, and a press
# the window hears no release of (hidden under the held button) ends with the background.
set -euo pipefail
desktop="$1"; assets="$2"
work="$(mktemp -d)"
# Only the processes started here: a kill of 0 would end the caller's whole process group.
trap 'kill ${game:+"$game"} ${xvfb:+"$xvfb"} 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"

"$desktop" --assets "$assets" --data "$work/data" --event-log "$work/events" --size 960x640 >"$work/out" 2>&1 &
game=$!

# wait_for TEXT SECONDS [N]: until the event log has N (default 1) lines with TEXT.
wait_for() {
    for _ in $(seq $(($2 * 10))); do
        local lines
        lines="$(grep -c "$1" "$work/events" 2>/dev/null)" || true
        [ "${lines:-0}" -ge "${3:-1}" ] && return 0
        kill -0 "$game" 2>/dev/null || { echo "the game ended early"; cat "$work/out"; exit 1; }
        sleep 0.1
    done
    echo "not ${3:-1} '$1' in the event log after $2 s:"; cat "$work/events" 2>/dev/null; tail -20 "$work/out"; exit 1
}

wait_for "scene MainMenu" 60
# Game time follows wall time in whole steps: the splash's chained 0.1 s steps bring the menu
# at 7.0 s of game time, as in the runner, and within a few frames of 7.0 s on the wall clock.
clock="$(sed -nE 's/^scene MainMenu \(game ([0-9.]+) s, wall ([0-9.]+) s\).*/\1 \2/p' "$work/events")"
if ! awk -v game="${clock% *}" -v wall="${clock#* }" 'BEGIN {
        late = wall - game; exit !(game > 6.99 && game < 7.01 && late > -0.05 && late < 0.2) }'; then
    echo "the menu came at game and wall time ${clock:-(none)}, not at 7.0 s of both"; exit 1
fi
echo "window test: the splash reached the menu at 7.0 s of game time (game, wall: $clock s)"
sleep 1.5 # the fade into the menu ends
win="$(xdotool search --sync --name 'lagovine' | head -1)"

# "More games" (885, 76 in design points), then a child's tap on the gate's hold button, which
# sits in the middle of the window 154 points below the top of the gate.
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: hold" 10
xdotool mousemove --window "$win" 480 366 click 1
wait_for "nothing opened" 10
if grep -q "not opened" "$work/events"; then echo "a tap passed the grown-up gate"; exit 1; fi
echo "window test: a tap on the grown-up gate went back to the game with nothing opened"
xdotool mousemove --window "$win" 885 564 click 1
sleep 0.5
xdotool mousemove --window "$win" 480 366 mousedown 1
wait_for "gate passed" 10
xdotool mouseup 1
# the link panel's cross, then the game again
xdotool mousemove --window "$win" 764 216 click 1
sleep 0.5
echo "window test: held for 3 s, the gate showed the store link without opening it"

# The window hidden while the hold button is held (no release reaches it): the gate is let go
# then, and does not pass by itself once the window is back.
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: hold" 10 3
xdotool mousemove --window "$win" 480 366 mousedown 1
xdotool windowunmap --sync "$win"
wait_for "^background" 10
xdotool mouseup 1
xdotool windowmap --sync "$win"
wait_for "^foreground" 10
wait_for "nothing opened" 10 2
echo "window test: hidden while the gate was held, the gate was let go with nothing opened"

# The back key at the gate is the gate's: back to the game with nothing opened, and the game
# beneath opens no exit dialog (the play button below still answers).
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: hold" 10 4
xdotool windowfocus --sync "$win"
xdotool key Escape
wait_for "nothing opened" 10 3
echo "window test: the back key left the grown-up gate with nothing opened"

# The play button, in window pixels (the window shows the 960 x 640 design area unscaled).
px="$3"; py="$4"
xdotool mousemove --window "$win" "$px" "$py" click 1
wait_for "touch down" 10
wait_for "scene GamePlaySceneSelection" 20
echo "window test: the play button opened the activity board"

# Hiding the window sends the game to the background; showing it again brings it back.
xdotool windowunmap --sync "$win"
wait_for "^background" 10 2
xdotool windowmap --sync "$win"
wait_for "^foreground" 10 2
echo "window test: hidden and shown again, the game went to the background and came back"

# A press between the boards, the window hidden before its release: the press ends with the
# background, and the first tap once the window is back opens the cleaning board.
sleep 1.5 # the fade into the board ends
xdotool mousemove --window "$win" 625 360 mousedown 1
xdotool windowunmap --sync "$win"
wait_for "^background" 10 3
xdotool mouseup 1
xdotool windowmap --sync "$win"
wait_for "^foreground" 10 3
xdotool mousemove --window "$win" 190 250 click 1
wait_for "scene GamePlaySceneCleaning" 10
echo "window test: a press lost to the background ended there; the next tap opened the cleaning board"

# Again a press lost to the background, then, once the window is back, a press on the home
# button that moves before its release: SDL, still counting the button down, swallows that
# press too, and the move must start the touch where the press was, so home answers (a drag
# after the window came back is a drag, not a tap where it ended).
sleep 1.5 # the fade into the cleaning board ends
xdotool mousemove --window "$win" 480 400 mousedown 1
xdotool windowunmap --sync "$win"
wait_for "^background" 10 4
xdotool mouseup 1
xdotool windowmap --sync "$win"
wait_for "^foreground" 10 4
xdotool mousemove --window "$win" 40 122 mousedown 1
sleep 0.2
xdotool mousemove --window "$win" 60 160
sleep 0.1
xdotool mousemove --window "$win" 300 400 mouseup 1
wait_for "scene GamePlaySceneSelection" 10 2
echo "window test: back from the background, a press on home that moved before its release went home"
