#!/usr/bin/env python3
"""The reward panel, 580 x 420: a pool-blue board with a white tiled rim, the tails of the ribbon
whose label ("label.svg", a node of its own so the text can be measured against it) carries the
text, and a sunny glow in the middle where the toy lands."""

from svgkit import document, star_points

W, H = 580, 420
p = [
    '<defs><radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
    '<stop offset="0" stop-color="#FFF9C4"/><stop offset="1" stop-color="#FFF9C4" stop-opacity="0"/></radialGradient>'
    '<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#0288D1"/></linearGradient></defs>',
    f'<rect x="6" y="14" width="{W - 12}" height="{H - 20}" rx="40" fill="#01579B"/>',
    f'<rect x="6" y="6" width="{W - 12}" height="{H - 20}" rx="40" fill="#ffffff" stroke="#B3E5FC" stroke-width="4"/>',
    f'<rect x="26" y="26" width="{W - 52}" height="{H - 60}" rx="28" fill="url(#water)"/>',
    '<ellipse cx="290" cy="210" rx="170" ry="110" fill="url(#glow)"/>',
]
for i, (x, y) in enumerate(((70, 120), (510, 120), (96, 300), (484, 300), (150, 220), (430, 220))):
    p.append(f'<polygon points="{star_points(x, y, 16 if i % 2 else 12, 6)}" fill="#FFEB3B" opacity="0.9"/>')
# the ribbon's tails, behind the label
p += [
    '<path d="M40 70 L90 70 L80 95 L90 120 L40 120 L54 95 Z" fill="#C2185B"/>',
    '<path d="M540 70 L490 70 L500 95 L490 120 L540 120 L526 95 Z" fill="#C2185B"/>',
]
print(document(W, H, "\n".join(p)))
