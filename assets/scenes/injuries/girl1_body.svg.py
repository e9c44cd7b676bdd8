#!/usr/bin/env python3
"""The three patients of the first-aid corner, one part per picture.

Every <who>_<part>.svg.py here is a link to this one script; the file name says which child
and which part to draw. girl1: brown pigtails, pink swimsuit, a scraped right leg. boy: short
black hair, orange T-shirt, blue shorts, teary eyes. girl2: blond ponytail, green swimsuit, a
hot red face. mouth_* and tear are the faces the expressions swap in.

Sizes match the node files (injuriesgirl1.csb, injuriesBoy.csb, injuriesgirl2.csb): the torso
is 180 x 200 with the neck at its top centre, a head 180 x 180 with the face centred at
(90, 95), legs hang from their top centre.
"""

import sys
from pathlib import Path

import castkit
from castkit import Cheeks, Ears, Eyes, Swimsuit, line
from svgkit import document, star_points

name = Path(sys.argv[0]).name.split(".")[0]  # e.g. "girl2_head"
who, part = name.split("_", 1) if "_" in name else (name, "")

C = castkit.colours(who)
SKIN, SKIN_DARK = C.skin, C.skin_dark
SUIT = {"girl1": "#FF5C8A", "boy": "#FF9800", "girl2": "#43C86B"}.get(who, "#FF5C8A")
SUIT_DARK = {"girl1": "#D63A6A", "boy": "#E65100", "girl2": "#23984A"}.get(who, "#D63A6A")


def limb(x0, y0, x1, y1, width):
    return castkit.limb(line((x0, y0), (x1, y1)), SKIN, SKIN_DARK, width)


def body():
    p = [f'<rect x="78" y="0" width="24" height="30" fill="{SKIN}"/>']
    # arms hanging at the sides, hands at the hips
    for x0, x1 in ((44, 24), (136, 156)):
        p.append(limb(x0, 40, x1, 170, 24))
        p.append(castkit.hand(x1, 176, 14, C))
    if who == "boy":  # a T-shirt with short sleeves and a star
        p.append(f'<path d="M40 26 Q90 12 140 26 L160 70 L138 80 L134 60 L136 196 Q90 204 44 196 L46 60 L42 80 L20 70 Z" '
                 f'fill="{SUIT}" stroke="{SUIT_DARK}" stroke-width="3" stroke-linejoin="round"/>')
        p.append(f'<polygon points="{star_points(90, 110, 26, 11)}" fill="#FFF59D" stroke="#F9A825" stroke-width="2"/>')
        p.append(f'<path d="M74 22 Q90 36 106 22" stroke="{SUIT_DARK}" stroke-width="4" fill="none"/>')
    else:  # a swimsuit with straps
        p.append(castkit.shoulders(90, 44, 24, 46, C))
        p.append(castkit.swimsuit(90, Swimsuit((38, 42), 14, (42, 120), (50, 170), (36, 196), 206), SUIT, SUIT_DARK))
        p.append(castkit.straps(90, 32, 24, 42, 4, SUIT_DARK))
        if who == "girl1":
            for cx, cy in ((70, 80), (106, 72), (90, 112), (66, 146), (112, 142), (90, 176)):
                p.append(f'<circle cx="{cx}" cy="{cy}" r="6" fill="#ffffff" opacity="0.9"/>')
        else:
            p.append('<path d="M62 100 Q76 88 90 100 Q104 112 118 100" stroke="#ffffff" stroke-width="6" fill="none" stroke-linecap="round"/>')
            p.append('<path d="M62 130 Q76 118 90 130 Q104 142 118 130" stroke="#ffffff" stroke-width="6" fill="none" stroke-linecap="round"/>')
    return document(180, 200, "\n".join(p))


def head():
    back, fringe, bow = [], [], []
    if who == "girl1":  # pigtails behind the face
        back = [castkit.pigtail(22, 110, -1, C), castkit.pigtail(158, 110, 1, C)]
    if who == "girl2":  # ponytail to the side, and a bow
        back = [f'<path d="M136 56 Q184 76 164 142 Q152 106 128 90 Z" fill="{C.hair}" stroke="{C.hair_dark}" stroke-width="3"/>']
        bow = castkit.bow(124, 46)
    if who == "boy":  # short spiky hair
        fringe = [f'<path d="M32 92 Q30 36 90 32 Q150 36 148 92 Q138 66 120 62 L112 72 L100 58 L88 70 L76 58 L66 70 L58 60 Q44 70 32 92 Z" '
                  f'fill="{C.hair}" stroke="{C.hair_dark}" stroke-width="2" stroke-linejoin="round"/>']
    else:  # bangs
        fringe = [f'<path d="M34 88 Q42 34 90 32 Q138 34 146 88 Q126 62 106 66 Q98 50 86 64 Q64 56 34 88 Z" fill="{C.hair}" stroke="{C.hair_dark}" stroke-width="2"/>']
    # open eyes, brows, a nose; the mouth is a part of its own
    p = castkit.head(C, (90, 98), (58, 58), cap=None if who == "boy" else (-12, 62, 62), ears=Ears(120, 2, 10, 10),
                     back=back, fringe=fringe, front=bow, eyes=Eyes(52, -8, castkit.EYE), brows=castkit.BROW, nose=(6, 8),
                     cheeks=None if who == "girl2" else Cheeks(76, 14, 10, 6, 0.6))
    return document(180, 180, "\n".join(p))


def leg(width, height, foot):
    """A leg hanging from its top centre; foot -1 points left, 1 right, 0 none."""
    cx = width / 2
    knee = height - (28 if foot else 0)
    p = [limb(cx, 8, cx, knee, 40)]
    if foot:
        p.append(castkit.shoe(cx, knee - 6, height - 4, foot))
        p.append(f'<path d="M{cx - 20} {knee - 2} H{cx + 20}" stroke="{SUIT}" stroke-width="6" stroke-linecap="round"/>')
    return p


def legL():
    return document(80, 260, "\n".join(leg(80, 260, 1)))


def thigh():
    # the rim stops short of the knee, where the shin goes on
    p = [castkit.limb("M40 0 V120", SKIN, SKIN_DARK, 40, cap="butt", rim_d="M40 0 V118")]
    return document(80, 120, "\n".join(p))


def shin():
    p = [castkit.limb("M40 0 V112", SKIN, SKIN_DARK, 40, cap="butt")]
    p += leg(80, 140, -1)[1:]
    # the scraped knee: red raw skin with scratches
    p.append('<ellipse cx="40" cy="60" rx="20" ry="16" fill="#E57373" stroke="#C62828" stroke-width="2"/>')
    p.append('<path d="M28 54 L50 60 M30 64 L52 68 M34 72 L48 74" stroke="#B71C1C" stroke-width="3" stroke-linecap="round"/>')
    return document(80, 140, "\n".join(p))


def dirt():
    p = ['<path d="M8 30 Q4 12 22 10 Q30 0 44 8 Q62 4 64 22 Q70 40 54 46 Q40 54 24 48 Q6 46 8 30 Z" fill="#8D6E63" stroke="#5D4037" stroke-width="3"/>']
    for cx, cy, r in ((20, 26, 5), (36, 18, 4), (50, 30, 6), (30, 38, 4), (56, 16, 3), (14, 40, 3)):
        p.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#5D4037"/>')
    p.append('<path d="M18 12 q6 -6 10 0 M44 42 q6 4 12 -2" stroke="#A1887F" stroke-width="3" fill="none"/>')
    return document(70, 54, "\n".join(p))


def plaster():
    return castkit.plaster(74, 46)  # the one on the knee


def pair_of_legs(left, right, top):
    """Two legs from y top in white shoes, the left one's toe pointing left."""
    return [limb(x, top, x, 228, 40) + "\n" + castkit.shoe(x, 222, 256, foot) for x, foot in ((left, -1), (right, 1))]


def legs():
    """The boy's legs in blue shorts, hanging from the hips."""
    p = pair_of_legs(46, 114, 40)
    p.append('<path d="M14 0 H146 L150 96 H92 L80 70 L68 96 H10 Z" fill="#1E88E5" stroke="#0D47A1" stroke-width="3" stroke-linejoin="round"/>')
    p.append('<path d="M20 12 H140" stroke="#FFFFFF" stroke-width="5"/>')
    return document(160, 260, "\n".join(p))


def girl2legs():
    return document(180, 260, "\n".join(pair_of_legs(56, 124, 8)))


def eye():
    """A squeezed, teary eye over the open one: swollen red rim, closed lid, a tear."""
    p = [f'<ellipse cx="22" cy="18" rx="20" ry="16" fill="{SKIN}"/>',
         '<ellipse cx="22" cy="18" rx="18" ry="13" fill="none" stroke="#EF5350" stroke-width="4" opacity="0.7"/>',
         '<path d="M8 18 Q22 8 36 18" stroke="#3E2723" stroke-width="4" fill="none" stroke-linecap="round"/>',
         '<path d="M10 22 L6 26 M22 23 L22 28 M34 22 L38 26" stroke="#3E2723" stroke-width="3" stroke-linecap="round"/>',
         '<path d="M36 24 Q40 32 36 37 Q32 32 36 24 Z" fill="#4FC3F7" stroke="#0288D1" stroke-width="1.5"/>']
    return document(44, 40, "\n".join(p))


def shard():
    p = ['<polygon points="4,30 14,2 26,22" fill="#B3E5FC" stroke="#4FC3F7" stroke-width="2" stroke-linejoin="round"/>',
         '<path d="M12 10 L16 20" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>']
    return document(30, 34, "\n".join(p))


def facered():
    """A hot red face: flushed cheeks and forehead, with little heat marks."""
    p = ['<ellipse cx="65" cy="50" rx="60" ry="46" fill="#F44336" opacity="0.55"/>',
         '<ellipse cx="30" cy="66" rx="22" ry="16" fill="#D32F2F" opacity="0.7"/>',
         '<ellipse cx="100" cy="66" rx="22" ry="16" fill="#D32F2F" opacity="0.7"/>',
         '<path d="M50 14 q4 -6 8 0 q4 6 8 0 q4 -6 8 0" stroke="#B71C1C" stroke-width="3" fill="none" stroke-linecap="round"/>']
    return document(130, 100, "\n".join(p))


def mouth():
    shapes = {
        "worried": '<path d="M12 20 Q18 14 25 19 Q32 24 38 18" stroke="#8E2B2B" stroke-width="4" fill="none" stroke-linecap="round"/>',
        "sad": '<path d="M12 24 Q25 10 38 24" stroke="#8E2B2B" stroke-width="4" fill="none" stroke-linecap="round"/>',
        "smile": '<path d="M8 10 Q25 34 42 10 Q25 20 8 10 Z" fill="#E53935" stroke="#B71C1C" stroke-width="2" stroke-linejoin="round"/>',
        "ouch": '<ellipse cx="25" cy="16" rx="9" ry="11" fill="#B71C1C" stroke="#7F1010" stroke-width="2"/>',
        "unwell": '<path d="M8 18 Q14 12 20 18 Q26 24 32 18 Q38 12 42 18" stroke="#8E2B2B" stroke-width="4" fill="none" stroke-linecap="round"/>',
    }
    return document(50, 32, shapes[part])


def tear():
    return document(16, 24, '<path d="M8 2 Q15 14 12 19 Q8 24 4 19 Q1 14 8 2 Z" fill="#4FC3F7" stroke="#0288D1" stroke-width="1.5"/>')


if who == "mouth":
    sys.stdout.write(mouth())
else:
    sys.stdout.write({"body": body, "head": head, "legL": legL, "thigh": thigh, "shin": shin,
                      "dirt": dirt, "plaster": plaster, "legs": legs if who == "boy" else girl2legs,
                      "eye": eye, "shard": shard, "facered": facered, "tear": tear}[part]())
