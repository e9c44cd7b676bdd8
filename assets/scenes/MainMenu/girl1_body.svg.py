#!/usr/bin/env python3
"""The two girls of the main menu, one part per picture (body, head, waving arm).

girl1_*.svg.py and girl2_*.svg.py are links to this one script; the file name says which
girl and which part to draw. Girl 1: brown pigtails, pink swimsuit with dots. Girl 2: blond
ponytail with a bow, turquoise swimsuit with a star.
"""

import sys
from pathlib import Path

import castkit
from svgkit import document, star_points

name = Path(sys.argv[0]).name  # e.g. "girl2_head.svg.py"
girl, part = name.split(".")[0].split("_")

SKIN, SKIN_DARK, HAIR, HAIR_DARK = castkit.colours(girl)
SUIT = {"girl1": "#FF5C8A", "girl2": "#1EC8C8"}[girl]
SUIT_DARK = {"girl1": "#D63A6A", "girl2": "#0E9A9A"}[girl]


def body():
    p = []
    # legs, then the hanging left arm, then the swimsuit over them
    for x0, x1 in ((64, 60), (96, 100)):
        p.append(f'<path d="M{x0} 130 L{x1} 242" stroke="{SKIN_DARK}" stroke-width="26" stroke-linecap="round"/>')
        p.append(f'<path d="M{x0} 130 L{x1} 240" stroke="{SKIN}" stroke-width="22" stroke-linecap="round"/>')
        p.append(f'<ellipse cx="{x1 + (-8 if x1 < 80 else 8)}" cy="248" rx="17" ry="9" fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="2"/>')
    p.append(f'<path d="M44 34 Q26 80 28 126" stroke="{SKIN_DARK}" stroke-width="22" fill="none" stroke-linecap="round"/>')
    p.append(f'<path d="M44 34 Q26 80 28 126" stroke="{SKIN}" stroke-width="18" fill="none" stroke-linecap="round"/>')
    p.append(f'<circle cx="28" cy="130" r="11" fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="2"/>')
    p.append(f'<rect x="70" y="0" width="20" height="26" fill="{SKIN}"/>')
    p.append(f'<path d="M46 22 Q80 10 114 22 L118 40 Q80 34 42 40 Z" fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="2"/>')
    p.append(
        f'<path d="M50 36 Q80 48 110 36 L114 96 Q120 128 104 146 Q80 156 56 146 Q40 128 46 96 Z" '
        f'fill="{SUIT}" stroke="{SUIT_DARK}" stroke-width="3"/>'
    )
    p.append(f'<path d="M56 36 L52 20 M104 36 L108 20" stroke="{SUIT_DARK}" stroke-width="5" stroke-linecap="round"/>')
    if girl == "girl1":
        for cx, cy in ((66, 70), (94, 62), (80, 96), (62, 120), (98, 118), (80, 136)):
            p.append(f'<circle cx="{cx}" cy="{cy}" r="5" fill="#ffffff" opacity="0.9"/>')
    else:
        p.append(f'<polygon points="{star_points(80, 90, 22, 10)}" fill="#FFF176" stroke="#F9A825" stroke-width="2"/>')
    p.append(f'<path d="M52 112 Q80 124 108 112" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.6"/>')
    return document(160, 262, "\n".join(p))


def head():
    p = []
    if girl == "girl1":  # pigtails behind the face
        for cx, rot in ((24, -20), (146, 20)):
            p.append(f'<ellipse cx="{cx}" cy="104" rx="20" ry="34" transform="rotate({rot} {cx} 104)" fill="{HAIR}" stroke="{HAIR_DARK}" stroke-width="3"/>')
            p.append(f'<circle cx="{cx + (12 if cx < 80 else -12)}" cy="72" r="8" fill="#FFEB3B" stroke="#F9A825" stroke-width="2"/>')
    else:  # ponytail to the side, with a bow
        p.append(f'<path d="M130 50 Q176 70 156 134 Q146 100 124 84 Z" fill="{HAIR}" stroke="{HAIR_DARK}" stroke-width="3"/>')
    p.append(f'<circle cx="85" cy="80" r="60" fill="{HAIR}" stroke="{HAIR_DARK}" stroke-width="3"/>')
    p.append(f'<ellipse cx="85" cy="96" rx="52" ry="54" fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="2"/>')
    # bangs
    p.append(f'<path d="M32 80 Q40 28 85 26 Q130 28 138 80 Q120 56 100 60 Q92 44 80 58 Q60 50 32 80 Z" fill="{HAIR}" stroke="{HAIR_DARK}" stroke-width="2"/>')
    if girl == "girl2":
        p.append('<path d="M118 40 l20 -16 v30 z M118 40 l-4 -24 l26 8 z" fill="#FF4081" stroke="#C2185B" stroke-width="2"/>')
        p.append('<circle cx="120" cy="38" r="6" fill="#F50057"/>')
    # eyes with shine, cheeks, smile
    for ex in (66, 104):
        p.append(f'<ellipse cx="{ex}" cy="98" rx="9" ry="12" fill="#3E2723"/>')
        p.append(f'<circle cx="{ex + 3}" cy="93" r="3.5" fill="#ffffff"/>')
        p.append(f'<path d="M{ex - 10} 80 Q{ex} 74 {ex + 10} 80" stroke="{HAIR_DARK}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    for cx in (52, 118):
        p.append(f'<ellipse cx="{cx}" cy="118" rx="10" ry="6" fill="#FF8A80" opacity="0.7"/>')
    p.append('<path d="M70 124 Q85 142 100 124 Q85 132 70 124 Z" fill="#E53935" stroke="#B71C1C" stroke-width="2" stroke-linejoin="round"/>')
    return document(170, 170, "\n".join(p))


def arm():
    p = [
        f'<path d="M22 122 L22 34" stroke="{SKIN_DARK}" stroke-width="22" stroke-linecap="round"/>',
        f'<path d="M22 122 L22 34" stroke="{SKIN}" stroke-width="18" stroke-linecap="round"/>',
        f'<circle cx="22" cy="22" r="14" fill="{SKIN}" stroke="{SKIN_DARK}" stroke-width="2"/>',
        f'<path d="M14 12 v-6 M20 9 v-7 M26 9 v-7 M32 12 v-5" stroke="{SKIN_DARK}" stroke-width="3" stroke-linecap="round"/>',
    ]
    return document(44, 134, "\n".join(p))


sys.stdout.write({"body": body, "head": head, "arm": arm}[part]())
