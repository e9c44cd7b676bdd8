#!/usr/bin/env python3
"""Lays the shots of a headless playthrough out on one sheet, in the order they were taken.

    python3 tools/storyboard.py --shots build/storyboard/shots --out build/storyboard/storyboard.png

Each frame is scaled down into a cell with its file name (without ".png") as the caption.
The sheet is an SVG that embeds the shots, rasterised with rsvg-convert.
"""

import argparse
import base64
import html
import subprocess
import sys
from pathlib import Path


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--shots", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--columns", type=int, default=4)
    ap.add_argument("--width", type=int, default=320, help="cell width in pixels")
    args = ap.parse_args()

    # Taken in script order; the runner's file times keep that order for names that don't.
    shots = sorted(Path(args.shots).glob("*.png"), key=lambda p: (p.stat().st_mtime_ns, p.name))
    if not shots:
        print("storyboard: no shots in " + args.shots, file=sys.stderr)
        return 1
    cw, ch, caption = args.width, args.width * 2 // 3, 24
    cols = min(args.columns, len(shots))
    rows = (len(shots) + cols - 1) // cols
    pad = 8
    w, h = cols * (cw + pad) + pad, rows * (ch + caption + pad) + pad
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{w}" height="{h}"><rect width="{w}" height="{h}" fill="#263238"/>']
    for i, shot in enumerate(shots):
        x = pad + (i % cols) * (cw + pad)
        y = pad + (i // cols) * (ch + caption + pad)
        data = base64.b64encode(shot.read_bytes()).decode("ascii")
        parts.append(f'<image x="{x}" y="{y}" width="{cw}" height="{ch}" preserveAspectRatio="none" '
                     f'xlink:href="data:image/png;base64,{data}"/>')
        parts.append(f'<text x="{x + cw / 2}" y="{y + ch + 17}" font-family="DejaVu Sans" font-size="14" '
                     f'fill="#ECEFF1" text-anchor="middle">{html.escape(shot.stem)}</text>')
    parts.append("</svg>")
    Path(args.out).parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", args.out], input="".join(parts).encode(), check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
