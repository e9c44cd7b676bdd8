#!/usr/bin/env python3
"""The nail salon, 960 x 640: lilac walls with dots, a mirror behind the girl, a shelf of polish
bottles, and the front of the manicure table at the bottom. The sign at the top right is a
picture of its own ("sign.svg"), so the panels can be kept off it."""

import math

from svgkit import document

W, H = 960, 640
p = [
    f'<rect width="{W}" height="{H}" fill="#EDE7F6"/>',
    f'<rect y="0" width="{W}" height="14" fill="#B39DDB"/>',
]
for x in range(40, W, 80):
    for y in range(60, 520, 80):
        p.append(f'<circle cx="{x + (40 if (y // 80) % 2 else 0)}" cy="{y}" r="6" fill="#D1C4E9"/>')
# a round mirror behind the girl, with bulbs
p.append('<circle cx="450" cy="250" r="200" fill="#E1F5FE" stroke="#CE93D8" stroke-width="16"/>')
p.append('<path d="M330 170 Q380 110 450 100" stroke="#ffffff" stroke-width="14" fill="none" stroke-linecap="round" opacity="0.8"/>')
for i in range(9):
    a = math.radians(200 + i * 17.5)
    p.append(f'<circle cx="{450 + 214 * math.cos(a):.1f}" cy="{250 + 214 * math.sin(a):.1f}" r="10" fill="#FFF59D" stroke="#FBC02D" stroke-width="3"/>')
# a shelf of bottles on the wall, right of the mirror
p.append('<rect x="680" y="160" width="130" height="12" rx="4" fill="#8D6E63"/>')
for i, c in enumerate(("#E53935", "#EC407A", "#8E24AA")):
    x = 692 + i * 40
    p.append(f'<rect x="{x + 7}" y="120" width="12" height="18" rx="3" fill="#37474F"/>'
             f'<rect x="{x}" y="136" width="26" height="24" rx="7" fill="{c}"/>')
# the manicure table's front
p += [
    '<rect x="0" y="540" width="960" height="30" rx="10" fill="#CE93D8" stroke="#8E24AA" stroke-width="4"/>',
    '<rect x="0" y="570" width="960" height="70" fill="#BA68C8"/>',
    '<path d="M0 600 H960" stroke="#8E24AA" stroke-width="4"/>',
]
print(document(W, H, "\n".join(p)))
