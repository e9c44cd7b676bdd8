#!/usr/bin/env python3
"""The privacy notice of the main menu says plainly what a parent needs to know: what the game
keeps and where, where the adverts and the reward video come from, and where the full policy
is, with the address written out as text rather than drawn as a button that does nothing."""

import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SVG = "{http://www.w3.org/2000/svg}"


def texts(path):
    tree = ET.parse(path)
    return [(t, " ".join("".join(t.itertext()).split())) for t in tree.iter(SVG + "text")], tree


def main():
    problems = []
    panel, _ = texts(ROOT / "assets/promotion/mainAd/policyPanel.svg")
    words = " ".join(t for _, t in panel).lower()
    for what, pattern in [
        ("what the game keeps", r"settings"),
        ("where it keeps it", r"on this device"),
        ("where the adverts come from", r"adverts.*ad service"),
        ("the reward video", r"reward video"),
        ("where the full policy is", r"full privacy policy is on"),
    ]:
        if not re.search(pattern, words):
            problems.append(f"policyPanel.svg: the notice does not say {what} ({pattern!r})")
    if re.search(r"keeps nothing|nothing about you", words):
        problems.append("policyPanel.svg: the notice claims the game keeps nothing")

    link, tree = texts(ROOT / "assets/promotion/mainAd/link.svg")
    address = "".join(t for _, t in link)
    if not re.fullmatch(r"[a-z0-9.-]+\.[a-z]{2,}/[\w/.?=&-]*", address):
        problems.append(f"link.svg: shows {address!r}, not an address a grown-up can type")
    drawn = [e.tag[len(SVG):] for e in tree.iter() if e.tag[len(SVG):] in ("path", "line", "rect")]
    if drawn:
        problems.append(f"link.svg: draws {drawn} (an underline or a button) around a link nothing opens")
    for node, _ in link:
        style = (node.get("fill") or "") + (node.get("text-decoration") or "")
        for parent in tree.iter():
            if node in list(parent):
                style += (parent.get("fill") or "") + (parent.get("text-decoration") or "")
        if "underline" in style or style.upper().count("#1565C0"):
            problems.append("link.svg: the address is styled as a link (blue or underlined)")
    for p in problems:
        print(f"privacy notice: {p}")
    print(f"privacy notice: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
