#!/usr/bin/env python3
"""The title lettering "Pool Party", 600 x 140: fat rainbow letters with a white outline and a
dark shadow."""

from svgkit import document

COLOURS = ["#F44336", "#FF9800", "#FFEB3B", "#4CAF50", "#2196F3", "#9C27B0"]
p = []
x = 40
for word, y in (("Pool", 100), ("Party", 100)):
    for ch in word:
        colour = COLOURS[(len(p) // 3 * 3 + 1) % len(COLOURS)]
        for fill, stroke, w, dy in (("#01579B", "#01579B", 16, 6), ("#ffffff", "#ffffff", 14, 0), (colour, "#5D4037", 3, 0)):
            p.append(
                f'<text x="{x}" y="{y + dy}" font-family="DejaVu Sans" font-weight="bold" font-size="104" '
                f'fill="{fill}" stroke="{stroke}" stroke-width="{w}" stroke-linejoin="round">{ch}</text>'
            )
        x += 62 if ch not in "lt" else 36
    x += 40
print(document(600, 140, "\n".join(p)))
