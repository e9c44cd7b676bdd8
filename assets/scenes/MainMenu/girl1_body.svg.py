#!/usr/bin/env python3
"""The two girls of the main menu, one part per picture (body, head, waving arm).

girl1_*.svg.py and girl2_*.svg.py are links to this one script; the file name says which
girl and which part to draw. Girl 1: brown pigtails, pink swimsuit with dots. Girl 2: blond
ponytail with a bow, turquoise swimsuit with a star.
"""

import sys
from pathlib import Path

import castkit
from castkit import Cheeks, Eyes, Swimsuit, line
from svgkit import document, star_points

name = Path(sys.argv[0]).name  # e.g. "girl2_head.svg.py"
girl, part = name.split(".")[0].split("_")

C = castkit.colours(girl)
SUIT = {"girl1": "#FF5C8A", "girl2": "#1EC8C8"}[girl]
SUIT_DARK = {"girl1": "#D63A6A", "girl2": "#0E9A9A"}[girl]


def body():
    p = []
    # legs, then the hanging left arm, then the swimsuit over them; the rim reaches below the soles
    for x0, x1 in ((64, 60), (96, 100)):
        p.append(castkit.limb(line((x0, 130), (x1, 240)), C.skin, C.skin_dark, 22, rim_d=line((x0, 130), (x1, 242))))
        p.append(castkit.oval(x1 + (-8 if x1 < 80 else 8), 248, 17, 9, C.skin, C.skin_dark, 2))
    p.append(castkit.limb("M44 34 Q26 80 28 126", C.skin, C.skin_dark, 18))
    p.append(castkit.hand(28, 130, 11, C))
    p.append(f'<rect x="70" y="0" width="20" height="26" fill="{C.skin}"/>')
    p.append(castkit.shoulders(80, 34, 22, 40, C))
    p.append(castkit.swimsuit(80, Swimsuit((30, 36), 12, (34, 96), (40, 128), (24, 146), 156), SUIT, SUIT_DARK))
    p.append(castkit.straps(80, 24, 20, 36, 4, SUIT_DARK))
    if girl == "girl1":
        for cx, cy in ((66, 70), (94, 62), (80, 96), (62, 120), (98, 118), (80, 136)):
            p.append(f'<circle cx="{cx}" cy="{cy}" r="5" fill="#ffffff" opacity="0.9"/>')
    else:
        p.append(f'<polygon points="{star_points(80, 90, 22, 10)}" fill="#FFF176" stroke="#F9A825" stroke-width="2"/>')
    p.append('<path d="M52 112 Q80 124 108 112" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.6"/>')
    return document(160, 262, "\n".join(p))


def head():
    if girl == "girl1":  # pigtails behind the face
        back = [castkit.pigtail(24, 104, -1, C), castkit.pigtail(146, 104, 1, C)]
        bow = []
    else:  # ponytail to the side, with a bow
        back = [f'<path d="M130 50 Q176 70 156 134 Q146 100 124 84 Z" fill="{C.hair}" stroke="{C.hair_dark}" stroke-width="3"/>']
        bow = castkit.bow(118, 40)
    bangs = (f'<path d="M32 80 Q40 28 85 26 Q130 28 138 80 Q120 56 100 60 Q92 44 80 58 Q60 50 32 80 Z" '
             f'fill="{C.hair}" stroke="{C.hair_dark}" stroke-width="2"/>')
    smile = ('<path d="M70 124 Q85 142 100 124 Q85 132 70 124 Z" fill="#E53935" stroke="#B71C1C" stroke-width="2" '
             'stroke-linejoin="round"/>')
    p = castkit.head(C, (85, 96), (52, 54), cap=(-16, 60, 60), back=back, fringe=[bangs], front=bow,
                     eyes=Eyes(38, 2, castkit.EYE), brows=castkit.BROW, cheeks=Cheeks(66, 22, 10, 6, 0.7), mouth=[smile])
    return document(170, 170, "\n".join(p))


def arm():
    p = [
        castkit.limb(line((22, 122), (22, 34)), C.skin, C.skin_dark, 18),
        castkit.hand(22, 22, 14, C),
        f'<path d="M14 12 v-6 M20 9 v-7 M26 9 v-7 M32 12 v-5" stroke="{C.skin_dark}" stroke-width="3" stroke-linecap="round"/>',
    ]
    return document(44, 134, "\n".join(p))


sys.stdout.write({"body": body, "head": head, "arm": arm}[part]())
