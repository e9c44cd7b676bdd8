#!/usr/bin/env python3
"""Sun bathing by the pool, 960 x 640: a big sun in a blue sky, the pool at the back, a warm
deck with two striped sun loungers with towels under a beach umbrella, and a small table with
a drink and sun cream."""

from svgkit import document, sun_rays, tile_lines

W, H = 960, 640
p = [
    '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
    '<stop offset="0" stop-color="#29B6F6"/><stop offset="1" stop-color="#B3E5FC"/></linearGradient></defs>',
    f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
]
# the sun (top right) with rays
p += sun_rays(830, 100, 70, 100, 12)
p.append('<circle cx="830" cy="100" r="62" fill="#FFEB3B" stroke="#FFA000" stroke-width="5"/>')
p.append('<path d="M150 80 q20 -30 50 -12 q30 -24 56 6 q30 0 26 24 H140 q-16 -8 10 -18 Z" fill="#ffffff"/>')
# the pool at the back and the deck
p.append('<rect x="0" y="230" width="960" height="20" fill="#ffffff"/>')
p.append('<rect x="0" y="250" width="960" height="90" fill="#29B6F6"/>')
for i in range(12):
    p.append(f'<path d="M{30 + i * 80} {280 + (i % 2) * 26} q12 -8 24 0 q12 8 24 0" stroke="#E1F5FE" stroke-width="4" fill="none"/>')
p.append('<rect x="0" y="340" width="960" height="16" fill="#ffffff"/>')
p.append(f'<rect x="0" y="356" width="960" height="{H - 356}" fill="#FFE0B2"/>')
p += tile_lines(0, 356, W, H, 64, 0, "#FFCC80", 2)
# the umbrella between the loungers
p.append('<path d="M480 170 V500" stroke="#8D6E63" stroke-width="10" stroke-linecap="round"/>')
for i in range(6):
    x0 = 300 + i * 60
    p.append(f'<path d="M480 150 L{x0} 250 Q{x0 + 30} 236 {x0 + 60} 250 Z" fill="{"#E53935" if i % 2 == 0 else "#ffffff"}" stroke="#B71C1C" stroke-width="2"/>')

def lounger(x, towel):
    # back rest raised on the left, seat to the right, stripes, legs and a towel
    q = [f'<path d="M{x} 470 L{x + 40} 380 L{x + 70} 392 L{x + 40} 480 Z" fill="#29B6F6" stroke="#0277BD" stroke-width="3"/>',
         f'<rect x="{x + 36}" y="466" width="230" height="26" rx="6" fill="#29B6F6" stroke="#0277BD" stroke-width="3"/>']
    for k in range(5):
        q.append(f'<rect x="{x + 56 + k * 44}" y="468" width="18" height="22" fill="#ffffff"/>')
    q.append(f'<path d="M{x + 50} 492 L{x + 34} 540 M{x + 250} 492 L{x + 266} 540" stroke="#8D6E63" stroke-width="8" stroke-linecap="round"/>')
    q.append(f'<rect x="{x + 120}" y="456" width="110" height="16" rx="6" fill="{towel}"/>')
    return q
p += lounger(90, "#FFCA28") + lounger(560, "#EC407A")
# a little table with a drink and sun cream (front right, clear of the buttons)
p += [
    '<ellipse cx="700" cy="590" rx="60" ry="14" fill="#BCAAA4"/>',
    '<path d="M680 566 h24 l-3 24 h-18 Z" fill="#FFA726" stroke="#E65100" stroke-width="2"/>',
    '<rect x="714" y="556" width="20" height="34" rx="5" fill="#FFEB3B" stroke="#F57F17" stroke-width="2"/>',
]
print(document(W, H, "\n".join(p)))
