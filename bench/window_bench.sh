#!/usr/bin/env bash
# lagovine window bench: the desktop host for real under Xvfb, run RUNS times (default 3) at
# each window size: 960 x 640 (density 1) and a phone's 2400 x 1080 (density 3, as its size
# chooses). Prints, as medians: the first frame's time after start (the host's own line), the
# private memory (smaps' Private_Clean + Private_Dirty) in play at the cleaning scene, and when
# the menu came after the splash in game and in wall time.
# Usage: bench/window_bench.sh DESKTOP ASSETS [RUNS]
set -euo pipefail
desktop="$1"; assets="$2"; runs="${3:-3}"
work="$(mktemp -d)"
# Only the processes started here: a kill of 0 would end the caller's whole process group.
trap 'kill ${game:+"$game"} ${xvfb:+"$xvfb"} 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/../tests/desktop/xvfb.sh"
start_xvfb "$work" 2560x1440x24

wait_for() {
    for _ in $(seq $(($2 * 20))); do
        grep -q "$1" "$work/events" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "window bench: no '$1' after $2 s"; exit 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One size's runs: WIDTH HEIGHT. Clicks are given in the 960 x 640 design and scaled to the
# window, which shows the whole frame stretched.
measure() {
    local w="$1" h="$2"
    : >"$work/first"; : >"$work/memory"; : >"$work/menu"
    click() { xdotool mousemove --window "$win" $(($1 * w / 960)) $(($2 * h / 640)) click 1; }
    for run in $(seq "$runs"); do
        rm -rf "$work/data" "$work/events"
        "$desktop" --assets "$assets" --data "$work/data" --event-log "$work/events" \
            --size "${w}x$h" >/dev/null 2>&1 &
        game=$!
        wait_for "first frame shown" 30
        sed -nE 's/^first frame shown after ([0-9]+) ms.*/\1/p' "$work/events" >>"$work/first"
        wait_for "scene MainMenu" 60
        sed -nE 's/^scene MainMenu \(game ([0-9.]+) s, wall ([0-9.]+) s\).*/\1 \2/p' \
            "$work/events" >>"$work/menu"
        sleep 1.5
        win="$(xdotool search --sync --name 'lagovine' | head -1)"
        click 480 495
        wait_for "scene GamePlaySceneSelection" 20
        sleep 1.5
        click 190 215 # the cleaning board
        wait_for "scene GamePlaySceneCleaning" 20
        sleep 3
        awk '/^Private_(Clean|Dirty):/ { kb += $2 } END { printf "%.1f\n", kb / 1024 }' \
            "/proc/$game/smaps_rollup" >>"$work/memory"
        kill "$game"; wait "$game" 2>/dev/null || true
        game=
    done
    echo "desktop window at $w x $h (density $(sed -n 's/^density //p' "$work/events" | head -1)), medians of $runs runs (Xvfb, software presenting):"
    echo "  first frame after start      $(median <"$work/first") ms"
    echo "  private memory at cleaning   $(median <"$work/memory") MB"
    echo "  menu after the splash        game $(cut -d' ' -f1 "$work/menu" | median) s, wall $(cut -d' ' -f2 "$work/menu" | median) s"
}

measure 960 640
measure 2400 1080
