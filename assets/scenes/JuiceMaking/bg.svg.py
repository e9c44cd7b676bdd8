#!/usr/bin/env python3
"""The juice stand by the pool, 960 x 640: a striped awning with the stand's sign, a back
wall with shelves of fruit and glasses, palm leaves and the pool behind, and a wooden counter
with a blender across the bottom."""

from svgkit import document

W, H = 960, 640
p = [
    '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#4FC3F7"/><stop offset="1" stop-color="#B3E5FC"/></linearGradient></defs>',
    f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
    # pool and deck seen between the posts
    '<rect x="0" y="300" width="960" height="120" fill="#FFE0B2"/>',
    '<rect x="0" y="330" width="960" height="60" fill="#29B6F6"/>',
    '<path d="M20 356 q15 -8 30 0 q15 8 30 0 M300 368 q15 -8 30 0 q15 8 30 0 M640 352 q15 -8 30 0 q15 8 30 0" stroke="#E1F5FE" stroke-width="4" fill="none"/>',
    # back wall of the stand with two shelves
    '<rect x="150" y="150" width="660" height="250" fill="#FFF3E0" stroke="#D7CCC8" stroke-width="4"/>',
    '<rect x="170" y="250" width="620" height="14" rx="4" fill="#A1887F"/>',
    '<rect x="170" y="350" width="620" height="14" rx="4" fill="#A1887F"/>',
]
# fruit on the top shelf: oranges, lemons, apples, a watermelon slice
for i in range(6):
    x = 200 + i * 40
    colour, rim = (("#FB8C00", "#E65100"), ("#FFEE58", "#F9A825"), ("#E53935", "#B71C1C"))[i % 3]
    p.append(f'<circle cx="{x}" cy="230" r="19" fill="{colour}" stroke="{rim}" stroke-width="3"/>')
    p.append(f'<path d="M{x} 212 q5 -8 12 -6" stroke="#43A047" stroke-width="4" fill="none"/>')
p.append('<path d="M470 250 A60 60 0 0 1 590 250 Z" fill="#66BB6A"/><path d="M478 250 A52 52 0 0 1 582 250 Z" fill="#EF5350"/>')
p.append('<circle cx="510" cy="232" r="3" fill="#263238"/><circle cx="530" cy="222" r="3" fill="#263238"/><circle cx="550" cy="232" r="3" fill="#263238"/>')
for i in range(4):
    x = 630 + i * 40
    p.append(f'<circle cx="{x}" cy="234" r="15" fill="#C62828"/><path d="M{x - 8} 222 l8 -6 l8 6" fill="#43A047"/>')
# glasses and jugs on the lower shelf
for i, c in enumerate(("#FFA726", "#EC407A", "#66BB6A", "#FFEE58", "#AB47BC", "#FFA726")):
    x = 210 + i * 100
    p.append(f'<path d="M{x} 290 h44 l-5 60 h-34 Z" fill="#E1F5FE" stroke="#81D4FA" stroke-width="3"/>')
    p.append(f'<path d="M{x + 3} 306 h38 l-4 42 h-30 Z" fill="{c}"/>')
# posts and the striped awning with a scalloped edge
p.append('<rect x="130" y="100" width="26" height="330" fill="#8D6E63"/><rect x="804" y="100" width="26" height="330" fill="#8D6E63"/>')
for i in range(12):
    x = 100 + i * 64
    p.append(f'<rect x="{x}" y="60" width="64" height="90" fill="{"#E53935" if i % 2 == 0 else "#ffffff"}"/>')
    p.append(f'<path d="M{x} 150 a32 26 0 0 0 64 0 Z" fill="{"#E53935" if i % 2 == 0 else "#ffffff"}" stroke="#C62828" stroke-width="2"/>')
p.append('<rect x="100" y="60" width="768" height="90" fill="none" stroke="#C62828" stroke-width="3"/>')
p.append('<rect x="330" y="6" width="300" height="70" rx="20" fill="#FFB74D" stroke="#ffffff" stroke-width="5"/>')
p.append('<text x="480" y="56" font-family="DejaVu Sans" font-weight="bold" font-size="40" fill="#ffffff" '
         'stroke="#E65100" stroke-width="6" paint-order="stroke" text-anchor="middle">Juice Bar</text>')
# palm leaves in the corners
for x, s in ((0, 1), (960, -1)):
    for dy, len_ in ((80, 120), (150, 100), (220, 90)):
        p.append(f'<path d="M{x} {dy} q{s * 60} -30 {s * len_} 10" stroke="#2E7D32" stroke-width="22" fill="none" stroke-linecap="round"/>')
# the counter: a wooden front with planks and a light top
p.append('<rect x="0" y="420" width="960" height="30" fill="#BCAAA4" stroke="#8D6E63" stroke-width="3"/>')
p.append('<rect x="0" y="450" width="960" height="190" fill="#A1887F"/>')
for x in range(0, 961, 80):
    p.append(f'<path d="M{x} 450 V640" stroke="#8D6E63" stroke-width="4"/>')
# the blender on the counter, right side
p += [
    '<rect x="740" y="380" width="110" height="44" rx="10" fill="#546E7A"/>',
    '<circle cx="795" cy="402" r="9" fill="#E53935"/>',
    '<path d="M752 380 L740 250 H850 L838 380 Z" fill="#E1F5FE" stroke="#81D4FA" stroke-width="4" opacity="0.9"/>',
    '<rect x="736" y="236" width="118" height="20" rx="6" fill="#37474F"/>',
]
print(document(W, H, "\n".join(p)))
