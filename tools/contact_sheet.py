#!/usr/bin/env python3
"""Draws every picture of a built asset pack on one sheet, for looking them over.

    python3 tools/contact_sheet.py --assets build/assets --out build/contact-sheet.png

Each picture sits in its own cell on a chequered ground (so transparency and white shows),
scaled to fit (small ones doubled), with its asset path below it.
"""

import argparse
import base64
import html
import struct
import subprocess
import sys
from pathlib import Path


def png_size(data):
    w, h = struct.unpack(">II", data[16:24])
    return w, h


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--cell", type=int, default=240, help="cell size in pixels")
    ap.add_argument("--columns", type=int, default=5)
    ap.add_argument("--under", default="", help="only pictures below this folder of the pack")
    args = ap.parse_args()

    root = Path(args.assets)
    pictures = sorted(p for p in (root / args.under).rglob("*.png"))
    if not pictures:
        print("contact_sheet: no pictures", file=sys.stderr)
        return 1
    cell, cols, label = args.cell, args.columns, 22
    rows = (len(pictures) + cols - 1) // cols
    width, height = cols * cell, rows * (cell + label)
    body = [
        '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#8a9aa6"/><rect width="8" height="8" fill="#b0bec5"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#b0bec5"/></pattern></defs>',
        f'<rect width="{width}" height="{height}" fill="#555555"/>',
    ]
    for i, p in enumerate(pictures):
        data = p.read_bytes()
        w, h = png_size(data)
        x0, y0 = (i % cols) * cell, (i // cols) * (cell + label)
        k = min(2.0, (cell - 12) / max(w, h))  # small pictures shown twice their size
        dw, dh = w * k, h * k
        x, y = x0 + (cell - dw) / 2, y0 + (cell - dh) / 2
        uri = "data:image/png;base64," + base64.b64encode(data).decode()
        body.append(f'<rect x="{x0 + 3}" y="{y0 + 3}" width="{cell - 6}" height="{cell - 6}" fill="url(#chk)"/>')
        body.append(f'<image x="{x:.1f}" y="{y:.1f}" width="{dw:.1f}" height="{dh:.1f}" href="{uri}"/>')
        name = html.escape(f"{p.relative_to(root).as_posix()} {w}x{h}")
        body.append(
            f'<text x="{x0 + cell / 2}" y="{y0 + cell + 15}" font-family="DejaVu Sans" font-size="11" '
            f'fill="#ffffff" text-anchor="middle">{name}</text>'
        )
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">' + "".join(body) + "</svg>"
    )
    png = subprocess.run(["rsvg-convert", "--format", "png"], input=svg.encode(), capture_output=True)
    if png.returncode != 0:
        print("contact_sheet: " + png.stderr.decode(errors="replace"), file=sys.stderr)
        return 1
    Path(args.out).parent.mkdir(parents=True, exist_ok=True)
    Path(args.out).write_bytes(png.stdout)
    print(f"contact_sheet: {len(pictures)} pictures -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
