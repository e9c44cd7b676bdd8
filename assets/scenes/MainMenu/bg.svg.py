#!/usr/bin/env python3
"""The main menu's backdrop, 960 x 640: a blue sky, palm trees, a pool deck and a sparkling
pool with a ladder, a lane rope and a beach ball, with room on the deck at both sides for the
girls. The sun and clouds are separate sprites."""

from svgkit import document, tile_lines

W, H = 960, 640
p = [
    '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#B3E5FC"/></linearGradient>'
    '<linearGradient id="water" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#29B6F6"/><stop offset="1" stop-color="#0277BD"/></linearGradient></defs>',
    f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
    # far hills and bushes
    '<path d="M0 300 Q160 230 320 290 Q480 220 640 280 Q800 230 960 290 V360 H0 Z" fill="#81C784"/>',
    '<path d="M0 330 Q120 290 240 330 Q400 300 560 335 Q720 300 960 330 V370 H0 Z" fill="#66BB6A"/>',
]
# palm trees at both sides
for x, lean in ((70, 1), (890, -1)):
    p.append(f'<path d="M{x} 380 Q{x + 20 * lean} 250 {x + 50 * lean} 150" stroke="#8D6E63" stroke-width="22" fill="none" stroke-linecap="round"/>')
    for i in range(5):
        p.append(f'<path d="M{x + 30 * lean - 10} {173 + 20 * i} h20" stroke="#6D4C41" stroke-width="3"/>')
    cx, cy = x + 50 * lean, 150
    for dx, dy in ((-90, 20), (-70, -30), (0, -50), (70, -30), (90, 20), (40, 50), (-40, 50)):
        p.append(f'<path d="M{cx} {cy} Q{cx + dx * 0.6} {cy + dy * 0.6 - 25} {cx + dx} {cy + dy}" stroke="#2E7D32" stroke-width="16" fill="none" stroke-linecap="round"/>')
    p.append(f'<circle cx="{cx - 8}" cy="{cy + 12}" r="10" fill="#795548"/><circle cx="{cx + 10}" cy="{cy + 14}" r="10" fill="#795548"/>')
# the deck: warm tiles
p.append(f'<rect x="0" y="360" width="{W}" height="{H - 360}" fill="#FFE0B2"/>')
p += tile_lines(0, 360, W, H, 48, 40, "#FFCC80", 2)
# the pool with a tiled rim
p.append('<rect x="270" y="392" width="420" height="220" rx="26" fill="#ffffff" stroke="#90A4AE" stroke-width="4"/>')
p.append('<rect x="288" y="408" width="384" height="188" rx="18" fill="url(#water)"/>')
for i in range(7):
    x = 306 + i * 48
    p.append(f'<path d="M{x} {450 + (i % 3) * 40} q12 -8 24 0 q12 8 24 0" stroke="#E1F5FE" stroke-width="4" fill="none" opacity="0.8" stroke-linecap="round"/>')
for i in range(12):
    x = 308 + i * 31
    p.append(f'<circle cx="{x}" cy="500" r="9" fill="{"#F44336" if i % 2 else "#ffffff"}" stroke="#B0BEC5" stroke-width="1"/>')
# a ladder and a beach ball
p.append('<path d="M630 560 V392 M662 560 V392" stroke="#B0BEC5" stroke-width="7" stroke-linecap="round"/>')
p.append('<path d="M630 425 H662 M630 460 H662 M630 530 H662" stroke="#B0BEC5" stroke-width="5"/>')
p.append('<g transform="translate(350 555)"><circle r="26" fill="#ffffff" stroke="#455A64" stroke-width="2"/>'
         '<path d="M0 -26 Q18 0 0 26 Q-18 0 0 -26" fill="#FFEB3B"/><path d="M-26 0 Q0 -14 26 0 Q0 14 -26 0" fill="#F44336" opacity="0.9"/>'
         '<circle r="5" fill="#2196F3"/></g>')
print(document(W, H, "\n".join(p)))
