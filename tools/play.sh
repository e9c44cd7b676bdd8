#!/usr/bin/env bash
# ./lagovine play: the game window when there is a display; otherwise the bundled playthrough,
# headless, drawn as a storyboard.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/hosts/desktop/lagovine-desktop --assets build/assets "$@"
fi
out=build/storyboard
rm -rf "$out/shots"
mkdir -p "$out/shots"
echo "lagovine: no display; playing the bundled playthrough headless"
build/release/hosts/headless/lagovine-run --assets build/assets --shots "$out/shots" tests/scripts/playthrough.run
python3 tools/storyboard.py --shots "$out/shots" --out "$out/storyboard.png"
echo "lagovine: storyboard written to $out/storyboard.png"
