#!/usr/bin/env python3
"""The privacy notice of the main menu says plainly what a parent needs to know: exactly what the
game keeps on the device and when (and nothing it does not keep), where the adverts and the
reward video come from, and where the full policy is, with the address written out as text
rather than drawn as a button that does nothing."""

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
    # What is kept, each with when: a start-up switches the sound on and sets every flag anew
    # but the unlocks, every camera tap writes the photo file, save alone copies it out.
    for what, pattern in [
        ("where it keeps things", r"keeps on this device"),
        ("that an unlock is kept until the game is removed",
         r"reward video unlocked.*until the game is removed"),
        ("that every camera tap writes the photo", r"photo, written at every camera tap"),
        ("that the gallery gets a copy only on save", r"gallery.*only when you tap save"),
        ("that every other setting, sound included, starts anew",
         r"every other setting, sound included, is set anew at each start"),
        ("that none of it is sent", r"sends none of it anywhere"),
        ("where the adverts come from", r"adverts.*ad service"),
        ("the reward video", r"reward video"),
        ("where the full policy is", r"full privacy policy is on"),
    ]:
        if not re.search(pattern, words):
            problems.append(f"policyPanel.svg: the notice does not say {what} ({pattern!r})")
    for claim, pattern in [
        ("the game keeps nothing", r"keeps nothing|nothing about you"),
        ("the sound switch is kept (it is on again at every start)", r"sound on or off"),
        ("only saved photos are kept (every camera tap writes one)", r"photos you save"),
    ]:
        if re.search(pattern, words):
            problems.append(f"policyPanel.svg: the notice claims {claim}")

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
