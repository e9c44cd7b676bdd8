#!/usr/bin/env python3
"""The nail salon, 960 x 640: lilac walls, a sign, a shelf of nail polish bottles, a lamp, and
a manicure table with a soft hand cushion and a towel at the front."""

from svgkit import document

W, H = 960, 640
p = [
    f'<rect width="{W}" height="{H}" fill="#EDE7F6"/>',
    f'<rect y="0" width="{W}" height="20" fill="#B39DDB"/>',
]
for x in range(40, W, 80):
    for y in range(60, 400, 80):
        p.append(f'<circle cx="{x + (40 if (y // 80) % 2 else 0)}" cy="{y}" r="6" fill="#D1C4E9"/>')
# the sign (right of the buttons)
p.append('<rect x="330" y="40" width="300" height="76" rx="38" fill="#F06292" stroke="#ffffff" stroke-width="5"/>')
p.append('<text x="480" y="92" font-family="DejaVu Sans" font-weight="bold" font-size="38" fill="#ffffff" '
         'stroke="#AD1457" stroke-width="6" paint-order="stroke" text-anchor="middle">Nail Salon</text>')
# the polish shelf (right)
p.append('<rect x="660" y="150" width="260" height="14" rx="4" fill="#8D6E63"/><rect x="660" y="250" width="260" height="14" rx="4" fill="#8D6E63"/>')
colours = ("#E53935", "#EC407A", "#AB47BC", "#42A5F5", "#66BB6A", "#FFCA28", "#FF7043", "#26C6DA", "#7E57C2", "#F06292")
for i, c in enumerate(colours):
    x = 680 + (i % 5) * 50
    y = 150 if i < 5 else 250
    p.append(f'<rect x="{x + 8}" y="{y - 58}" width="14" height="20" rx="3" fill="#37474F"/>')
    p.append(f'<rect x="{x}" y="{y - 40}" width="30" height="40" rx="8" fill="{c}"/>')
    p.append(f'<rect x="{x + 5}" y="{y - 34}" width="5" height="26" rx="2" fill="#ffffff" opacity="0.6"/>')
# a lamp (left)
p.append('<path d="M120 430 V250 L200 190" stroke="#90A4AE" stroke-width="10" fill="none" stroke-linecap="round"/>')
p.append('<path d="M170 160 L250 210 L220 240 Z" fill="#FFB74D" stroke="#F57C00" stroke-width="4"/>')
p.append('<path d="M225 230 L300 360 L180 300 Z" fill="#FFF59D" opacity="0.45"/>')
# the manicure table
p += [
    '<rect x="80" y="420" width="800" height="40" rx="14" fill="#CE93D8" stroke="#8E24AA" stroke-width="4"/>',
    '<rect x="110" y="460" width="740" height="180" fill="#BA68C8"/>',
    '<path d="M110 520 H850" stroke="#8E24AA" stroke-width="4"/>',
    '<circle cx="300" cy="570" r="10" fill="#FFD54F"/><circle cx="660" cy="570" r="10" fill="#FFD54F"/>',
    # towel and hand cushion where the hand rests
    '<rect x="340" y="380" width="280" height="54" rx="14" fill="#ffffff" stroke="#CFD8DC" stroke-width="4"/>',
    '<path d="M360 396 H600 M360 418 H600" stroke="#F8BBD0" stroke-width="4"/>',
    '<ellipse cx="480" cy="382" rx="110" ry="26" fill="#F48FB1" stroke="#EC407A" stroke-width="4"/>',
    # a file and a small pot of cotton on the table
    '<rect x="700" y="396" width="120" height="14" rx="7" fill="#FFAB91" transform="rotate(-10 760 403)"/>',
    '<rect x="170" y="372" width="60" height="50" rx="8" fill="#B3E5FC"/>',
    '<circle cx="186" cy="368" r="12" fill="#ffffff"/><circle cx="206" cy="362" r="13" fill="#ffffff"/><circle cx="222" cy="370" r="10" fill="#ffffff"/>',
]
print(document(W, H, "\n".join(p)))
