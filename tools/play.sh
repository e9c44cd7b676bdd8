#!/usr/bin/env bash
# ./lagovine play: the game window when there is a display; otherwise the bundled playthrough,
# headless, drawn as a storyboard, ending with what was played, the storyboard and the event log.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/hosts/desktop/lagovine-desktop --assets build/assets "$@"
fi
out=build/storyboard
rm -rf "$out/shots"
mkdir -p "$out/shots"
echo "lagovine: no display; playing the bundled playthrough headless"
# The runner prints one line for the script that passed (its game time, shots and activities);
# the playthrough checks each activity's end before it moves on, so every activity it names
# was played to its end.
played="$(build/release/hosts/headless/lagovine-run --assets build/assets --shots "$out/shots" \
    --events "$out/events.log" tests/scripts/playthrough.run)"
python3 tools/storyboard.py --shots "$out/shots" --out "$out/storyboard.png"
played="${played#passed }"
echo "lagovine: played ${played//GamePlayScene/}, each to its end"
echo "lagovine: storyboard of the shots: $out/storyboard.png"
echo "lagovine: the events of the run:   $out/events.log"
