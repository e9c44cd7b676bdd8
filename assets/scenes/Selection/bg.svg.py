#!/usr/bin/env python3
"""The selection board's backdrop, 960 x 640: a sunny sky, hedges, a tiled pool deck with a
strip of pool water along the bottom. The sun and the clouds are separate sprites."""

from svgkit import document, tile_lines

W, H = 960, 640
p = [
    '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#E1F5FE"/></linearGradient>'
    '<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#0288D1"/></linearGradient></defs>',
    f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
    '<path d="M0 175 Q120 130 240 170 Q360 120 480 165 Q600 125 720 168 Q840 130 960 170 V220 H0 Z" fill="#81C784"/>',
    '<path d="M0 200 Q100 175 200 200 Q320 180 440 205 Q560 180 680 204 Q820 178 960 200 V230 H0 Z" fill="#66BB6A"/>',
    # the deck
    f'<rect x="0" y="220" width="{W}" height="{H - 220}" fill="#FFE0B2"/>',
]
p += tile_lines(0, 220, W, H, 60, 50, "#FFCC80", 2)
# pool water along the bottom, with a white rim and ripples
p.append(f'<rect x="-10" y="560" width="{W + 20}" height="100" fill="#ffffff" stroke="#90A4AE" stroke-width="4"/>')
p.append(f'<rect x="0" y="574" width="{W}" height="70" fill="url(#water)"/>')
for i in range(16):
    x = 20 + i * 60
    p.append(f'<path d="M{x} {596 + (i % 2) * 18} q12 -8 24 0 q12 8 24 0" stroke="#E1F5FE" '
             'stroke-width="4" fill="none" stroke-linecap="round" opacity="0.8"/>')
# two palm trees at the far edges
for x, lean in ((30, 1), (930, -1)):
    p.append(f'<path d="M{x} 240 Q{x + 14 * lean} 150 {x + 34 * lean} 80" stroke="#8D6E63" '
             'stroke-width="16" fill="none" stroke-linecap="round"/>')
    cx, cy = x + 34 * lean, 80
    for dx, dy in ((-70, 16), (-52, -24), (0, -40), (52, -24), (70, 16), (30, 40), (-30, 40)):
        p.append(f'<path d="M{cx} {cy} Q{cx + dx * 0.6} {cy + dy * 0.6 - 20} {cx + dx} {cy + dy}" '
                 'stroke="#2E7D32" stroke-width="12" fill="none" stroke-linecap="round"/>')
print(document(W, H, "\n".join(p)))
