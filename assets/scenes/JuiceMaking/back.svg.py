#!/usr/bin/env python3
"""The juice stand's view, 960 x 640: blue sky with the smiling sun, palm trees, the tiled pool
deck and the pool behind the stand. The stand's counter is its own picture, drawn over the
customers standing behind it."""

from svgkit import document, smiling_sun, tile_lines

W, H = 960, 640
sun = smiling_sun(130)
sun_body = sun[sun.index(">") + 1 : sun.rindex("</svg>")]
p = [
    '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#E1F5FE"/></linearGradient></defs>',
    f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
    f'<g transform="translate(800 20)">{sun_body}</g>',
    # far hedge and the deck
    '<path d="M0 210 Q60 170 120 205 Q190 160 260 205 Q330 170 400 205 Q470 165 540 205 Q610 170 680 205 Q750 165 820 205 Q890 170 960 205 V240 H0 Z" fill="#66BB6A"/>',
    '<rect x="0" y="236" width="960" height="404" fill="#FFE0B2"/>',
]
p += tile_lines(0, 236, 960, 640, 60, 0, "#FFCC80", 3)
p += [
    # the pool with its white rim, ripples and a ladder
    '<rect x="150" y="252" width="780" height="124" rx="18" fill="#FFFFFF"/>',
    '<rect x="162" y="262" width="756" height="104" rx="12" fill="#29B6F6"/>',
    '<path d="M200 292 q15 -8 30 0 q15 8 30 0 M420 318 q15 -8 30 0 q15 8 30 0 M640 290 q15 -8 30 0 q15 8 30 0 M300 340 q15 -8 30 0 q15 8 30 0" stroke="#E1F5FE" stroke-width="4" fill="none" stroke-linecap="round"/>',
    '<path d="M884 232 V300 M910 232 V300 M884 250 H910 M884 272 H910" stroke="#B0BEC5" stroke-width="6" stroke-linecap="round"/>',
]
# two palm trees at the edges
for x, lean in ((70, 1), (600, -1)):
    p.append(f'<path d="M{x} 250 Q{x + lean * 24} 160 {x + lean * 8} 70" stroke="#8D6E63" stroke-width="22" fill="none" stroke-linecap="round"/>')
    for dx, dy in ((-90, 10), (90, 10), (-70, -40), (70, -40), (0, -60)):
        tip_x, tip_y = x + lean * 8 + dx, 70 + dy + 40
        p.append(f'<path d="M{x + lean * 8} 70 Q{x + lean * 8 + dx / 2} {70 + dy - 20} {tip_x} {tip_y}" stroke="#2E7D32" stroke-width="20" fill="none" stroke-linecap="round"/>')
    p.append(f'<circle cx="{x + lean * 8 - 8}" cy="82" r="10" fill="#795548"/><circle cx="{x + lean * 8 + 10}" cy="86" r="10" fill="#795548"/>')
print(document(W, H, "\n".join(p)))
