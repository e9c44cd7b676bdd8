#!/usr/bin/env python3
"""The first-aid corner of the pool, 960 x 640: a mint wall with a big red-cross sign, a
medicine cabinet, a window onto the pool, a treatment bench with a pillow and a tiled floor."""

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
    '<rect x="470" y="70" width="300" height="190" rx="10" fill="#ffffff" stroke="#90A4AE" stroke-width="6"/>',
    '<rect x="482" y="82" width="276" height="166" fill="#81D4FA"/>',
    '<rect x="482" y="190" width="276" height="58" fill="#29B6F6"/>',
    '<path d="M500 214 q12 -7 24 0 q12 7 24 0 M620 226 q12 -7 24 0 q12 7 24 0" stroke="#E1F5FE" stroke-width="4" fill="none"/>',
    '<circle cx="720" cy="118" r="22" fill="#FFEB3B"/>',
    '<path d="M620 82 V248 M482 165 H758" stroke="#90A4AE" stroke-width="6"/>',
]
# the red-cross sign
p += [
    '<rect x="80" y="60" width="300" height="110" rx="20" fill="#ffffff" stroke="#E53935" stroke-width="6"/>',
    '<rect x="106" y="82" width="22" height="66" rx="3" fill="#E53935"/><rect x="84" y="104" width="66" height="22" rx="3" fill="#E53935"/>',
    '<text x="260" y="132" font-family="DejaVu Sans" font-weight="bold" font-size="40" fill="#E53935" text-anchor="middle">First Aid</text>',
]
# the medicine cabinet with bottles behind glass
p += [
    '<rect x="90" y="210" width="250" height="200" rx="12" fill="#ffffff" stroke="#B0BEC5" stroke-width="5"/>',
    '<path d="M215 214 V406 M94 310 H336" stroke="#B0BEC5" stroke-width="4"/>',
]
for i, c in enumerate(("#42A5F5", "#EF5350", "#66BB6A", "#FFCA28")):
    x = 110 + i * 56 + (10 if i > 1 else 0)
    p.append(f'<rect x="{x}" y="254" width="30" height="46" rx="6" fill="{c}"/><rect x="{x + 7}" y="244" width="16" height="12" rx="3" fill="#ECEFF1" stroke="#90A4AE"/>')
    p.append(f'<rect x="{x}" y="350" width="34" height="50" rx="4" fill="#ffffff" stroke="{c}" stroke-width="4"/>')
# the treatment bench with a white sheet and a pillow
p += [
    '<path d="M430 470 V560 M820 470 V560" stroke="#78909C" stroke-width="12" stroke-linecap="round"/>',
    '<rect x="400" y="400" width="450" height="74" rx="16" fill="#4DB6AC"/>',
    '<rect x="410" y="392" width="430" height="40" rx="14" fill="#ffffff"/>',
    '<ellipse cx="480" cy="388" rx="60" ry="22" fill="#FFF9C4" stroke="#FFE082" stroke-width="3"/>',
    # a first-aid box on the floor
    '<rect x="120" y="500" width="150" height="100" rx="14" fill="#ffffff" stroke="#E53935" stroke-width="5"/>',
    '<rect x="183" y="520" width="24" height="60" fill="#E53935"/><rect x="165" y="538" width="60" height="24" fill="#E53935"/>',
    '<rect x="170" y="484" width="50" height="20" rx="6" fill="none" stroke="#B71C1C" stroke-width="6"/>',
]
print(document(W, H, "\n".join(p)))
