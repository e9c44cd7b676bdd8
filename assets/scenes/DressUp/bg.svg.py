#!/usr/bin/env python3
"""The dressing room, 960 x 640: pink striped wallpaper, curtains at both sides, a round
mirror with lights, a clothes rail with dresses, a wardrobe and a soft rug on a wooden floor."""

from svgkit import document

W, H = 960, 640
p = [f'<rect width="{W}" height="{H}" fill="#FCE4EC"/>']
for x in range(0, W, 48):
    p.append(f'<rect x="{x}" y="0" width="22" height="480" fill="#F8BBD0" opacity="0.6"/>')
# wooden floor and a rug
p.append(f'<rect y="480" width="{W}" height="160" fill="#D7A86E"/>')
for y in range(500, H, 36):
    p.append(f'<path d="M0 {y} H{W}" stroke="#BF8A50" stroke-width="3"/>')
p.append('<ellipse cx="480" cy="570" rx="300" ry="50" fill="#CE93D8" stroke="#AB47BC" stroke-width="5"/>')
p.append('<ellipse cx="480" cy="570" rx="240" ry="34" fill="none" stroke="#F3E5F5" stroke-width="4" stroke-dasharray="14 10"/>')
# the mirror with bulbs
p.append('<ellipse cx="480" cy="230" rx="120" ry="150" fill="#8D6E63"/>')
p.append('<ellipse cx="480" cy="230" rx="104" ry="134" fill="#E1F5FE"/>')
p.append('<path d="M420 150 L460 110 M430 200 L500 130" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.8"/>')
for i in range(10):
    import math
    a = math.radians(200 + i * 14)
    p.append(f'<circle cx="{480 + 132 * math.cos(a):.1f}" cy="{230 + 162 * math.sin(a):.1f}" r="9" fill="#FFF59D" stroke="#FBC02D" stroke-width="2"/>')
# a dressing table below the mirror
p.append('<rect x="360" y="390" width="240" height="30" rx="8" fill="#BCAAA4"/><rect x="376" y="420" width="208" height="60" fill="#A1887F"/>')
p.append('<circle cx="480" cy="450" r="8" fill="#FFD54F"/>')
# the clothes rail with three dresses (left)
p.append('<path d="M70 240 H300 M90 240 V480 M280 240 V480" stroke="#78909C" stroke-width="8" stroke-linecap="round"/>')
for i, (c, rim) in enumerate((("#F06292", "#C2185B"), ("#4FC3F7", "#0277BD"), ("#FFD54F", "#F9A825"))):
    x = 120 + i * 70
    p.append(f'<path d="M{x} 240 q0 -14 10 -14" stroke="#8D6E63" stroke-width="3" fill="none"/>')
    p.append(f'<path d="M{x - 18} 250 H{x + 18} L{x + 14} 290 L{x + 36} 380 H{x - 36} L{x - 14} 290 Z" fill="{c}" stroke="{rim}" stroke-width="3"/>')
# the wardrobe (right)
p += [
    '<rect x="680" y="130" width="230" height="350" rx="12" fill="#F48FB1" stroke="#C2185B" stroke-width="5"/>',
    '<path d="M795 134 V476" stroke="#C2185B" stroke-width="4"/>',
    '<circle cx="782" cy="310" r="8" fill="#FFD54F"/><circle cx="808" cy="310" r="8" fill="#FFD54F"/>',
    '<path d="M700 150 h80 v40 h-80 Z M810 150 h80 v40 h-80 Z" fill="#F8BBD0"/>',
]
# curtains at the sides
for x, s in ((0, 1), (960, -1)):
    p.append(f'<path d="M{x} 0 H{x + s * 60} Q{x + s * 40} 240 {x + s * 70} 470 H{x} Z" fill="#AB47BC"/>')
p.append('<rect x="0" y="0" width="960" height="16" fill="#7B1FA2"/>')
print(document(W, H, "\n".join(p)))
