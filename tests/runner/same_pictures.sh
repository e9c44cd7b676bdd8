#!/usr/bin/env bash
# The whole-game playthrough, run by the x86-64 runner and by the ARM64 runner under qemu, must
# show the same pictures pixel for pixel: float arithmetic that rounds differently on one
# processor (a fused multiply-add, say) moves an edge or a particle by a level and shows here.
#   tests/runner/same_pictures.sh X86_64_BUILD ARM64_BUILD ASSETS OUT
set -euo pipefail
x86="$1" arm="$2" assets="$3" out="$4"
qemu="$(command -v qemu-aarch64-static || command -v qemu-aarch64)"
script="$(dirname "${BASH_SOURCE[0]}")/../scripts/playthrough.run"
rm -rf "$out"
mkdir -p "$out/x86-64" "$out/arm64"
"$x86/hosts/headless/lagovine-run" --assets "$assets" --shots "$out/x86-64" "$script" \
    >"$out/x86-64.log"
"$qemu" "$arm/hosts/headless/lagovine-run" --assets "$assets" --shots "$out/arm64" "$script" \
    >"$out/arm64.log"
"$x86/tests/runner/lagovine-compare-shots" "$out/x86-64" "$out/arm64"
