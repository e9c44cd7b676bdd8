#!/usr/bin/env python3
"""Sun bathing by the pool, 960 x 640: a blue sky (the sun and clouds are sprites of their own),
the pool at the back, a warm tiled deck and three striped sun loungers in a row, one for each
of the children who rest on them."""

from svgkit import document, tile_lines

W, H = 960, 640
p = [
    '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#29B6F6"/><stop offset="1" stop-color="#B3E5FC"/></linearGradient>'
    '<linearGradient id="pool" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#0288D1"/></linearGradient></defs>',
    f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
    # far hills and two palm trees behind the pool
    '<path d="M0 190 Q120 140 260 180 Q400 120 560 175 Q720 130 960 170 V200 H0 Z" fill="#9CCC65"/>',
]
for x, lean in ((60, 1), (900, -1)):
    p.append(f'<path d="M{x} 200 Q{x + lean * 10} 120 {x + lean * 30} 60" stroke="#8D6E63" stroke-width="14" fill="none" stroke-linecap="round"/>')
    for dx, dy in ((-60, 10), (60, 0), (-30, -30), (40, -34), (0, 30)):
        tip_x = x + lean * 30 + dx
        p.append(f'<path d="M{x + lean * 30} 60 Q{(x + lean * 30 + tip_x) / 2} {40 + dy} {tip_x} {70 + dy}" stroke="#43A047" stroke-width="16" fill="none" stroke-linecap="round"/>')
# the pool: white rim, water, white rim, then the deck
p += [
    '<rect x="0" y="192" width="960" height="14" fill="#ffffff"/>',
    '<rect x="0" y="206" width="960" height="64" fill="url(#pool)"/>',
    '<rect x="0" y="270" width="960" height="14" fill="#ffffff"/>',
    f'<rect x="0" y="284" width="960" height="{H - 284}" fill="#FFE0B2"/>',
]
p += tile_lines(0, 284, W, H, 80, 0, "#FFCC80", 2)
p.append('<path d="M0 360 H960 M0 470 H960 M0 560 H960" stroke="#FFCC80" stroke-width="2"/>')
# a pool ladder
p.append('<path d="M880 190 V150 Q880 135 895 135 M920 190 V150 Q920 135 935 135 M880 176 H920 M880 160 H920" stroke="#B0BEC5" stroke-width="6" fill="none" stroke-linecap="round"/>')


def lounger(cx):
    """A sun lounger whose seat top is at y 410 and whose back rest rises on the left."""
    left, right = cx - 92, cx + 125
    q = [
        # shadow on the deck
        f'<ellipse cx="{cx + 10}" cy="{476}" rx="140" ry="12" fill="#FFB74D" opacity="0.6"/>',
        # legs
        f'<path d="M{left + 10} 430 L{left - 4} 474 M{right - 12} 430 L{right + 2} 474 M{cx + 10} 430 V474" stroke="#8D6E63" stroke-width="8" stroke-linecap="round"/>',
        # back rest, raised
        f'<path d="M{left} 430 L{left + 22} 410 L{left - 22} 318 L{left - 46} 332 Z" fill="#29B6F6" stroke="#0277BD" stroke-width="3" stroke-linejoin="round"/>',
        # seat
        f'<rect x="{left}" y="410" width="{right - left}" height="22" rx="6" fill="#29B6F6" stroke="#0277BD" stroke-width="3"/>',
    ]
    for k in range(5):
        q.append(f'<rect x="{left + 16 + k * 42}" y="412" width="16" height="18" fill="#ffffff"/>')
    q.append(f'<path d="M{left - 8} 400 L{left - 30} 354" stroke="#ffffff" stroke-width="10"/>')
    return q


for cx in (180, 480, 780):
    p += lounger(cx)
print(document(W, H, "\n".join(p)))
