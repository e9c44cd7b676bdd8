#!/usr/bin/env python3
"""The first-aid kit of the injury corner and the pictures around it, one per file.

Every other tool's .svg.py here is a link to this one script; the file name says what to
draw. Tools are drawn at the size they have in the hand (scale 1); the cleaning pad and the
magnifier rest in the kit smaller (0.68 and 0.46).
"""

import sys
from pathlib import Path

import castkit
from svgkit import document, star_points

name = Path(sys.argv[0]).name.split(".")[0]


def cotton():
    """A fluffy cotton pad, wet with blue cleaning water."""
    p = ['<path d="M20 70 Q6 50 24 36 Q26 12 52 16 Q66 2 84 16 Q110 14 108 40 Q122 58 106 76 Q110 102 84 102 Q68 118 50 104 Q22 108 20 84 Z" '
         'fill="#FFFFFF" stroke="#B0BEC5" stroke-width="4"/>',
         '<ellipse cx="64" cy="62" rx="28" ry="22" fill="#B3E5FC" opacity="0.9"/>',
         '<path d="M40 46 q8 -8 16 0 M70 84 q8 6 16 -2 M78 36 q6 -4 12 2" stroke="#CFD8DC" stroke-width="3" fill="none"/>',
         '<path d="M58 50 Q64 58 60 66" stroke="#FFFFFF" stroke-width="4" fill="none" stroke-linecap="round"/>']
    return document(120, 120, "\n".join(p))


def magnifier():
    p = ['<path d="M118 118 L166 166" stroke="#6D4C41" stroke-width="26" stroke-linecap="round"/>',
         '<path d="M118 118 L166 166" stroke="#8D6E63" stroke-width="18" stroke-linecap="round"/>',
         '<circle cx="76" cy="76" r="62" fill="#E1F5FE" fill-opacity="0.55" stroke="#455A64" stroke-width="14"/>',
         '<circle cx="76" cy="76" r="62" fill="none" stroke="#90A4AE" stroke-width="5"/>',
         '<path d="M40 60 Q50 34 76 30" stroke="#FFFFFF" stroke-width="10" fill="none" stroke-linecap="round"/>']
    return document(180, 180, "\n".join(p))


def plaster():
    return castkit.plaster(100)


def eyeCloth():
    """A folded white gauze pad with a blue stripe."""
    p = ['<rect x="6" y="8" width="78" height="54" rx="10" fill="#FFFFFF" stroke="#90A4AE" stroke-width="4"/>',
         '<path d="M6 26 H84 M6 44 H84 M32 8 V62 M58 8 V62" stroke="#E0E0E0" stroke-width="3"/>',
         '<path d="M6 35 H84" stroke="#42A5F5" stroke-width="6"/>']
    return document(90, 70, "\n".join(p))


def tweezers():
    p = ['<path d="M26 8 L20 122 M34 8 L40 122" stroke="#607D8B" stroke-width="10" stroke-linecap="round"/>',
         '<path d="M26 8 L20 122 M34 8 L40 122" stroke="#CFD8DC" stroke-width="5" stroke-linecap="round"/>',
         '<rect x="18" y="2" width="24" height="22" rx="8" fill="#7E57C2" stroke="#4527A0" stroke-width="3"/>',
         '<path d="M22 60 H38" stroke="#7E57C2" stroke-width="8" stroke-linecap="round"/>']
    return document(60, 130, "\n".join(p))


def thermometer():
    p = ['<rect x="20" y="6" width="20" height="86" rx="10" fill="#FFFFFF" stroke="#78909C" stroke-width="4"/>',
         '<circle cx="30" cy="100" r="16" fill="#E53935" stroke="#B71C1C" stroke-width="4"/>',
         '<rect x="26" y="40" width="8" height="56" rx="4" fill="#E53935"/>']
    for y in range(18, 86, 10):
        p.append(f'<path d="M40 {y} h-6" stroke="#78909C" stroke-width="2"/>')
    return document(60, 120, "\n".join(p))


def coldCloth():
    """A light-blue wet cloth with two ice cubes on it."""
    p = ['<path d="M6 20 Q24 8 46 16 Q68 24 84 14 L84 56 Q66 66 46 58 Q24 50 6 62 Z" fill="#81D4FA" stroke="#0288D1" stroke-width="4" stroke-linejoin="round"/>',
         '<rect x="20" y="22" width="22" height="22" rx="4" transform="rotate(-12 31 33)" fill="#E1F5FE" stroke="#4FC3F7" stroke-width="3"/>',
         '<rect x="50" y="26" width="20" height="20" rx="4" transform="rotate(15 60 36)" fill="#E1F5FE" stroke="#4FC3F7" stroke-width="3"/>',
         '<path d="M24 28 l6 0 M54 31 l5 0" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>']
    return document(90, 70, "\n".join(p))


def towel():
    """A folded pink towel with stripes."""
    p = ['<rect x="6" y="10" width="78" height="50" rx="8" fill="#F48FB1" stroke="#C2185B" stroke-width="4"/>',
         '<path d="M6 22 H84 M6 48 H84" stroke="#FFFFFF" stroke-width="5"/>',
         '<path d="M20 60 v6 M32 60 v6 M44 60 v6 M56 60 v6 M68 60 v6" stroke="#C2185B" stroke-width="3" stroke-linecap="round"/>']
    return document(90, 70, "\n".join(p))


def stethoscope():
    p = ['<path d="M24 8 V34 Q24 60 45 60 Q66 60 66 34 V8" stroke="#37474F" stroke-width="7" fill="none" stroke-linecap="round"/>',
         '<circle cx="24" cy="8" r="6" fill="#90A4AE"/><circle cx="66" cy="8" r="6" fill="#90A4AE"/>',
         '<path d="M45 60 V74 Q45 88 60 88" stroke="#37474F" stroke-width="7" fill="none" stroke-linecap="round"/>',
         '<circle cx="68" cy="86" r="14" fill="#B0BEC5" stroke="#455A64" stroke-width="4"/>',
         '<circle cx="68" cy="86" r="6" fill="#ECEFF1"/>']
    return document(90, 104, "\n".join(p))


def bpMachine():
    """The blood-pressure machine: a cuff, its tube, a round gauge and the squeeze ball."""
    p = ['<rect x="4" y="8" width="46" height="34" rx="8" fill="#1E88E5" stroke="#0D47A1" stroke-width="3"/>',
         '<path d="M8 20 H46 M8 30 H46" stroke="#90CAF9" stroke-width="3"/>',
         '<path d="M50 26 Q70 26 66 50 M28 42 Q28 70 44 76" stroke="#37474F" stroke-width="4" fill="none"/>',
         '<circle cx="64" cy="62" r="20" fill="#FFFFFF" stroke="#455A64" stroke-width="4"/>',
         '<path d="M64 62 L74 52" stroke="#E53935" stroke-width="4" stroke-linecap="round"/>',
         '<circle cx="64" cy="62" r="3" fill="#455A64"/>',
         '<ellipse cx="26" cy="80" rx="14" ry="9" fill="#424242"/>']
    return document(90, 90, "\n".join(p))


def xray():
    """The bone picture: a dark-blue light box framing the leg."""
    p = ['<rect x="6" y="6" width="408" height="368" rx="26" fill="#263238" stroke="#ECEFF1" stroke-width="10"/>',
         '<rect x="26" y="26" width="368" height="328" rx="14" fill="#0D47A1" opacity="0.8"/>',
         '<path d="M160 30 Q150 190 170 350 L250 350 Q270 190 262 30 Z" fill="#64B5F6" opacity="0.35"/>']
    for x, y in ((48, 48), (372, 48), (48, 332), (372, 332)):
        p.append(f'<circle cx="{x}" cy="{y}" r="6" fill="#90A4AE"/>')
    return document(420, 380, "\n".join(p))


def bone(h):
    """One white bone piece with round knobs at both ends."""
    p = [f'<rect x="20" y="16" width="24" height="{h - 32}" fill="#FAFAFA" stroke="#CFD8DC" stroke-width="3"/>']
    for y in (14, h - 14):
        p.append(f'<circle cx="20" cy="{y}" r="13" fill="#FAFAFA" stroke="#CFD8DC" stroke-width="3"/>')
        p.append(f'<circle cx="44" cy="{y}" r="13" fill="#FAFAFA" stroke="#CFD8DC" stroke-width="3"/>')
    p.append(f'<rect x="22" y="14" width="20" height="{h - 28}" fill="#FAFAFA"/>')
    return document(64, h, "\n".join(p))


def mark():
    """A bright ring around a break: tap here."""
    p = ['<circle cx="45" cy="45" r="36" fill="#FFEB3B" fill-opacity="0.25" stroke="#FFEB3B" stroke-width="7" stroke-dasharray="14 8"/>',
         '<circle cx="45" cy="45" r="8" fill="#FFEB3B"/>']
    return document(90, 90, "\n".join(p))


def spark():
    return document(70, 70, f'<polygon points="{star_points(35, 35, 32, 12, 4)}" fill="#FFFFFF" stroke="#FFF59D" stroke-width="3"/>')


def glow():
    """The soft yellow halo that marks the tool to take."""
    body = ('<defs><radialGradient id="g"><stop offset="0.5" stop-color="#FFB300" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#FFD54F" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="65" cy="65" r="64" fill="url(#g)"/>')
    return document(130, 130, body)


def tray():
    """The kit on the wall at the left: a white board with a red cross on top."""
    p = ['<rect x="4" y="4" width="102" height="632" rx="18" fill="#FFFFFF" stroke="#80CBC4" stroke-width="6"/>',
         '<rect x="14" y="60" width="82" height="566" rx="12" fill="#E0F2F1"/>',
         '<rect x="44" y="12" width="22" height="40" rx="3" fill="#E53935"/><rect x="35" y="21" width="40" height="22" rx="3" fill="#E53935"/>']
    return document(110, 640, "\n".join(p))


def cloud():
    return document(90, 40, '<path d="M14 36 Q0 36 4 24 Q6 12 22 14 Q28 0 46 4 Q60 0 66 14 Q86 12 86 26 Q88 36 74 36 Z" fill="#FFFFFF"/>')


def wave():
    return document(120, 16, '<path d="M4 8 q14 -8 28 0 q14 8 28 0 q14 -8 28 0 q14 8 28 0" stroke="#E1F5FE" stroke-width="4" fill="none" stroke-linecap="round"/>')


DRAW = {"cotton": cotton, "magnifier": magnifier, "plaster": plaster, "eyeCloth": eyeCloth,
        "tweezers": tweezers, "thermometer": thermometer, "coldCloth": coldCloth,
        "towel": towel, "stethoscope": stethoscope, "bpMachine": bpMachine, "xray": xray,
        "bone": lambda: bone(130), "boneMid": lambda: bone(100),
        "mark": mark, "spark": spark, "glow": glow, "tray": tray, "cloud": cloud, "wave": wave}
sys.stdout.write(DRAW[name]())
