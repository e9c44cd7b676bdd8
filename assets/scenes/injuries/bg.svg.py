#!/usr/bin/env python3
"""The first-aid corner of the pool, 960 x 640: a mint wall with a big red-cross sign, a
medicine cabinet, a window onto the pool, a first-aid box and a tiled floor. The middle is
kept plain for the patient; the kit hangs over the left edge, the buttons sit at the right."""

from svgkit import document, tile_lines

W, H = 960, 640
p = [
    f'<rect width="{W}" height="{H}" fill="#E0F2F1"/>',
    f'<rect y="0" width="{W}" height="24" fill="#80CBC4"/>',
    # floor tiles
    f'<rect y="470" width="{W}" height="170" fill="#ECEFF1"/>',
]
p += tile_lines(0, 470, W, H, 60, 42, "#CFD8DC", 3)
p.append(f'<rect y="462" width="{W}" height="12" fill="#4DB6AC"/>')
# window onto the pool
p += [
    '<rect x="590" y="60" width="240" height="180" rx="10" fill="#ffffff" stroke="#90A4AE" stroke-width="6"/>',
    '<rect x="602" y="72" width="216" height="156" fill="#81D4FA"/>',
    '<rect x="602" y="170" width="216" height="58" fill="#29B6F6"/>',
    '<path d="M616 194 q12 -7 24 0 q12 7 24 0 M720 208 q12 -7 24 0 q12 7 24 0" stroke="#E1F5FE" stroke-width="4" fill="none"/>',
    '<circle cx="780" cy="106" r="22" fill="#FFEB3B"/>',
    '<path d="M710 72 V228 M602 150 H818" stroke="#90A4AE" stroke-width="6"/>',
]
# the red-cross sign
p += [
    '<rect x="130" y="40" width="236" height="90" rx="20" fill="#ffffff" stroke="#E53935" stroke-width="6"/>',
    '<rect x="150" y="52" width="20" height="60" rx="3" fill="#E53935"/><rect x="130" y="72" width="60" height="20" rx="3" fill="#E53935"/>',
    '<text x="282" y="100" font-family="DejaVu Sans" font-weight="bold" font-size="34" fill="#E53935" text-anchor="middle">First Aid</text>',
]
# the medicine cabinet with bottles behind glass
p += [
    '<rect x="150" y="190" width="200" height="200" rx="12" fill="#ffffff" stroke="#B0BEC5" stroke-width="5"/>',
    '<path d="M250 194 V386 M154 290 H346" stroke="#B0BEC5" stroke-width="4"/>',
]
for i, c in enumerate(("#42A5F5", "#EF5350", "#66BB6A", "#FFCA28")):
    x = 166 + i * 44 + (8 if i > 1 else 0)
    p.append(f'<rect x="{x}" y="234" width="30" height="46" rx="6" fill="{c}"/><rect x="{x + 7}" y="224" width="16" height="12" rx="3" fill="#ECEFF1" stroke="#90A4AE"/>')
    p.append(f'<rect x="{x}" y="330" width="30" height="50" rx="4" fill="#ffffff" stroke="{c}" stroke-width="4"/>')
# a first-aid box on the floor
p += [
    '<rect x="660" y="500" width="150" height="100" rx="14" fill="#ffffff" stroke="#E53935" stroke-width="5"/>',
    '<rect x="723" y="520" width="24" height="60" fill="#E53935"/><rect x="705" y="538" width="60" height="24" fill="#E53935"/>',
    '<rect x="710" y="484" width="50" height="20" rx="6" fill="none" stroke="#B71C1C" stroke-width="6"/>',
]
print(document(W, H, "\n".join(p)))
