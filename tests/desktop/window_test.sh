#!/usr/bin/env bash
# Runs the desktop host for real under Xvfb, clicks with xdotool like a player, and checks
# from the host's event log that the game reacted: "more games" stops at the grown-up gate
# (a wrong key or the back key goes back with nothing opened, the numbers it asks for tapped in
# order show the link), the play button opens the activity board, the splash's timed steps keep
# to the wall clock, a press the window hears no release of (hidden under the held button) ends
# with the background, and an advert stays until its cross whatever comes before the cross.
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
# The player is told where the settings and photos are kept.
said="lagovine-desktop: settings in $work/data/settings.db, photos saved to ${XDG_PICTURES_DIR:-$HOME/Pictures}/lagovine/"
if ! grep -qxF "$said" "$work/out"; then
    echo "the window did not say where the settings and photos are kept: no \"$said\" in:"
    head -5 "$work/out"; exit 1
fi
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

# The gate's key of a digit in window pixels (the window shows the 960 x 640 design area
# unscaled): keys of 80 points, 10 apart, 1 2 3 / 4 5 6 / 7 8 9 from (510, 190).
key_x() { echo $((550 + ($1 - 1) % 3 * 90)); }
key_y() { echo $((230 + ($1 - 1) / 3 * 90)); }
tap_key() { xdotool mousemove --window "$win" "$(key_x "$1")" "$(key_y "$1")" click 1; sleep 0.2; }
# The digits the gate asks for last, from its line "grown-up gate: tap seven, two, five ...".
asked() {
    local words
    words="$(sed -nE 's/^grown-up gate: tap ([a-z, ]+) on the keys.*/\1/p' "$work/events" | tail -1)"
    for w in ${words//,/ }; do
        case "$w" in
            one) echo 1 ;; two) echo 2 ;; three) echo 3 ;; four) echo 4 ;; five) echo 5 ;;
            six) echo 6 ;; seven) echo 7 ;; eight) echo 8 ;; nine) echo 9 ;;
        esac
    done
}

# "More games" (885, 76 in design points), then a child's tap on a key the gate does not ask for.
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: tap" 10
mapfile -t digits < <(asked)
[ "${#digits[@]}" -eq 3 ] || { echo "the gate asked for '${digits[*]}', not three numbers"; exit 1; }
wrong=1
while [[ " ${digits[*]} " == *" $wrong "* ]]; do wrong=$((wrong + 1)); done
tap_key "$wrong"
wait_for "nothing opened" 10
if grep -q "not opened" "$work/events"; then echo "a wrong key passed the grown-up gate"; exit 1; fi
echo "window test: a wrong key on the grown-up gate (asked ${digits[*]}, tapped $wrong) went back with nothing opened"
# Again: new numbers, tapped in order.
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: tap" 10 2
mapfile -t again < <(asked)
[ "${again[*]}" != "${digits[*]}" ] || { echo "the gate asked the same numbers twice"; exit 1; }
for d in "${again[@]}"; do tap_key "$d"; done
wait_for "gate passed" 10
# the link panel's cross, then the game again
xdotool mousemove --window "$win" 764 216 click 1
wait_for "store link: closed by its cross" 10
echo "window test: the numbers tapped in order (${again[*]}) showed the store link without opening it"

# The window hidden halfway through the answer: the gate waits, and the rest of the answer,
# once the window is back, passes it.
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: tap" 10 3
mapfile -t digits < <(asked)
tap_key "${digits[0]}"
xdotool windowunmap --sync "$win"
wait_for "^background" 10
xdotool windowmap --sync "$win"
wait_for "^foreground" 10
tap_key "${digits[1]}"
tap_key "${digits[2]}"
wait_for "gate passed" 10 2
xdotool windowfocus --sync "$win"
xdotool key Escape
wait_for "store link: closed with the back key" 10
echo "window test: hidden halfway through its answer, the gate waited and then passed"

# The back key at the gate is the gate's: back to the game with nothing opened, and the game
# beneath opens no exit dialog (the play button below still answers).
xdotool mousemove --window "$win" 885 564 click 1
wait_for "grown-up gate: tap" 10 4
xdotool key Escape
wait_for "left with the back key, nothing opened" 10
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

# An interstitial (loaded by the activity, asked for by play): a tap behind it and an Escape
# before its cross, then Escape held down across the moment the cross comes; none of it closes
# the advert, which stays well past the cross until the cross is tapped.
sleep 1.5 # the fade into the board ends
xdotool mousemove --window "$win" 40 595 click 1
wait_for "scene MainMenu" 20 2
sleep 1.5
xdotool mousemove --window "$win" "$px" "$py" click 1
wait_for "advert: interstitial shown" 20
sleep 1
xdotool mousemove --window "$win" 300 300 click 1
sleep 1
xdotool key Escape
wait_for "advert: the back key before its cross" 10
sleep 2.3
xdotool keydown Escape
wait_for "advert: its cross shows" 10
sleep 0.5
xdotool keyup Escape
wait_for "went down before its cross, the advert stays" 10
sleep 3 # past the time the advert once closed by itself
if grep -q "^advert: closed" "$work/events"; then echo "the advert closed without its cross:"; cat "$work/events"; exit 1; fi
xdotool mousemove --window "$win" 764 136 click 1
wait_for "advert: closed by its cross" 10
echo "window test: a tap behind an advert and Escape before its cross, held or not, left it up until its cross"
