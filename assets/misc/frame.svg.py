#!/usr/bin/env python3
"""frame.png: a pool-side photo frame, 960 x 640, clear in the middle.

A band of light-blue pool tiles round the edge, a red-and-white lane rope along its inner
side, a life ring in every corner and a few starfish.
"""

from svgkit import document, star_points

W, H, BAND = 960, 640, 34
parts = []

# The tile band: the whole band is one path with the middle cut out (even-odd fill).
parts.append(
    f'<path fill-rule="evenodd" fill="#B3E5FC" stroke="#0288D1" stroke-width="3" '
    f'd="M0 0 H{W} V{H} H0 Z M{BAND} {BAND} V{H - BAND} H{W - BAND} V{BAND} Z"/>'
)
grid = []
for x in range(0, W + 1, BAND):
    grid.append(f"M{x} 0 V{BAND} M{x} {H - BAND} V{H}")
for y in range(0, H + 1, BAND):
    grid.append(f"M0 {y} H{BAND} M{W - BAND} {y} H{W}")
grid.append(f"M0 {BAND // 2} H{W} M0 {H - BAND // 2} H{W} M{BAND // 2} 0 V{H} M{W - BAND // 2} 0 V{H}")
parts.append(f'<path d="{" ".join(grid)}" stroke="#ffffff" stroke-width="2" fill="none" opacity="0.8"/>')

# The lane rope: floats alternating red and white, just inside the band.
def floats(x0, y0, x1, y1, n):
    for i in range(n):
        t = (i + 0.5) / n
        cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        horizontal = y0 == y1
        w, h = (20, 12) if horizontal else (12, 20)
        colour = "#E53935" if i % 2 == 0 else "#ffffff"
        parts.append(
            f'<rect x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w}" height="{h}" rx="6" '
            f'fill="{colour}" stroke="#B71C1C" stroke-width="1.5"/>'
        )

r = BAND + 6
floats(r, r, W - r, r, 38)
floats(r, H - r, W - r, H - r, 38)
floats(r, r, r, H - r, 24)
floats(W - r, r, W - r, H - r, 24)

# Life rings in the corners.
for cx, cy in ((40, 40), (W - 40, 40), (40, H - 40), (W - 40, H - 40)):
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="30" fill="none" stroke="#ffffff" stroke-width="17"/>')
    parts.append(
        f'<circle cx="{cx}" cy="{cy}" r="30" fill="none" stroke="#FF5722" stroke-width="17" '
        f'stroke-dasharray="23.56 23.56"/>'
    )
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="38.5" fill="none" stroke="#BF360C" stroke-width="2"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="21.5" fill="none" stroke="#BF360C" stroke-width="2"/>')

# Starfish half-way along each side.
for cx, cy, colour in ((W / 2, 17, "#FFB300"), (W / 2, H - 17, "#FF7043"), (17, H / 2, "#EC407A"), (W - 17, H / 2, "#AB47BC")):
    parts.append(
        f'<polygon points="{star_points(cx, cy, 16, 7)}" fill="{colour}" stroke="#ffffff" '
        f'stroke-width="2" stroke-linejoin="round"/>'
    )

print(document(W, H, "\n".join(parts)), end="")
