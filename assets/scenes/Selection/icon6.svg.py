#!/usr/bin/env python3
"""Board 6, sun bathing, 222 x 166: a striped sun lounger under a beach umbrella and the sun."""

import math

from svgkit import document

def label(text):
    return (f'<text x="111" y="156" font-family="DejaVu Sans" font-weight="bold" font-size="25" '
            f'fill="#ffffff" stroke="#0277BD" stroke-width="6" paint-order="stroke" '
            f'text-anchor="middle">{text}</text>')

p = []
# the sun, top left
for i in range(10):
    a = math.radians(i * 36)
    p.append(f'<path d="M{40 + 24 * math.cos(a):.1f} {34 + 24 * math.sin(a):.1f} L{40 + 34 * math.cos(a):.1f} '
             f'{34 + 34 * math.sin(a):.1f}" stroke="#FFB300" stroke-width="5" stroke-linecap="round"/>')
p += [
    '<circle cx="40" cy="34" r="21" fill="#FFEB3B" stroke="#FFA000" stroke-width="3"/>',
    # the umbrella
    '<path d="M150 28 L150 122" stroke="#8D6E63" stroke-width="5" stroke-linecap="round"/>',
    '<path d="M96 52 Q150 -6 204 52 Z" fill="#E53935"/>',
    '<path d="M132 52 Q150 -6 168 52 Z" fill="#ffffff"/>',
    '<path d="M96 52 Q105 44 114 52 Q123 44 132 52 Q141 44 150 52 Q159 44 168 52 Q177 44 186 52 Q195 44 204 52" '
    'fill="none" stroke="#B71C1C" stroke-width="2"/>',
    # the lounger: a slanted back, a long seat, legs; blue and white stripes
    '<path d="M40 112 L62 78" stroke="#8D6E63" stroke-width="4"/>',
    '<path d="M56 104 L62 78 L76 84 L70 108 Z" fill="#29B6F6" stroke="#0277BD" stroke-width="2"/>',
    '<path d="M70 108 L176 108 L176 118 L66 118 Z" fill="#29B6F6" stroke="#0277BD" stroke-width="2"/>',
    '<path d="M92 108 V118 M114 108 V118 M136 108 V118 M158 108 V118" stroke="#ffffff" stroke-width="8"/>',
    '<path d="M74 118 L66 134 M170 118 L178 134" stroke="#8D6E63" stroke-width="5" stroke-linecap="round"/>',
    label("Sun Bathing"),
]
print(document(222, 166, "\n".join(p)))
