#!/usr/bin/env python3
"""The title lettering "Pool Party", 600 x 190: fat rainbow letters with a white outline and a
dark shadow, over a wavy blue water ribbon."""

from svgkit import document

COLOURS = ["#F44336", "#FF9800", "#FFEB3B", "#4CAF50", "#2196F3", "#9C27B0"]
p = ['<path d="M40 150 Q120 120 200 150 T360 150 T520 150 Q560 140 570 150 V178 Q300 196 30 178 Z" fill="#29B6F6" stroke="#ffffff" stroke-width="5"/>']
x = 40
for word, y in (("Pool", 112), ("Party", 112)):
    for ch in word:
        colour = COLOURS[len(p) % len(COLOURS)]
        for fill, stroke, w, dy in (("#01579B", "#01579B", 16, 6), ("#ffffff", "#ffffff", 14, 0), (colour, "#5D4037", 3, 0)):
            p.append(
                f'<text x="{x}" y="{y + dy}" font-family="DejaVu Sans" font-weight="bold" font-size="104" '
                f'fill="{fill}" stroke="{stroke}" stroke-width="{w}" stroke-linejoin="round">{ch}</text>'
            )
        x += 62 if ch not in "lt" else 36
    x += 40
print(document(600, 190, "\n".join(p)))
