#!/usr/bin/env python3
"""What the asset pack weighs in a package, at each density of its pictures.

    python3 tools/pack_sizes.py --assets build/assets

For each density the files a package carrying only that density holds (every sound, node and
particle file, and each picture at that density), as they lie and zipped as an application
package zips them (deflate; a PNG barely shrinks, being deflated already); then the whole pack.
"""

import argparse
import io
import re
import sys
import zipfile
from pathlib import Path

DENSITY = re.compile(r"@(\d)x\.png$")


def density_of(rel):
    m = DENSITY.search(rel)
    return int(m.group(1)) if m else (1 if rel.endswith(".png") else 0)  # 0: not a picture


def zipped(root, files):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for rel in files:
            z.write(root / rel, rel)
    return buf.tell()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    root = Path(args.assets)
    files = sorted(p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file() and not p.name.startswith("."))
    if not files:
        print(f"pack_sizes: no pack at {root}", file=sys.stderr)
        return 1
    shared = [f for f in files if density_of(f) == 0]
    mb = lambda n: f"{n / 1e6:6.1f} MB"
    print(f"the asset pack in a package ({len(shared)} sounds, node and particle files shared):")
    print(f"  {'pictures':<22} {'pictures':>10} {'package':>10} {'zipped':>10}")
    for label, keep in [("at 1x", {1}), ("at 2x", {2}), ("at 3x", {3}), ("at 2x and 3x", {2, 3}), ("all three", {1, 2, 3})]:
        pictures = [f for f in files if density_of(f) in keep]
        raw = sum((root / f).stat().st_size for f in pictures)
        whole = raw + sum((root / f).stat().st_size for f in shared)
        print(f"  {label:<22} {mb(raw):>10} {mb(whole):>10} {mb(zipped(root, shared + pictures)):>10}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
