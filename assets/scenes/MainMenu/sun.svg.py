#!/usr/bin/env python3
"""A smiling sun with rays, 150 x 150; the menu turns it slowly."""

import math

from svgkit import document

p = []
for i in range(12):
    a = math.radians(i * 30)
    x0, y0 = 75 + 46 * math.cos(a), 75 + 46 * math.sin(a)
    x1, y1 = 75 + 70 * math.cos(a), 75 + 70 * math.sin(a)
    p.append(f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#FFB300" stroke-width="10" stroke-linecap="round"/>')
p.append('<circle cx="75" cy="75" r="44" fill="#FFEB3B" stroke="#FFA000" stroke-width="4"/>')
p.append('<circle cx="60" cy="68" r="5" fill="#5D4037"/><circle cx="90" cy="68" r="5" fill="#5D4037"/>')
p.append('<path d="M58 86 Q75 102 92 86" stroke="#5D4037" stroke-width="4" fill="none" stroke-linecap="round"/>')
p.append('<ellipse cx="52" cy="84" rx="7" ry="4" fill="#FF8A65" opacity="0.7"/><ellipse cx="98" cy="84" rx="7" ry="4" fill="#FF8A65" opacity="0.7"/>')
print(document(150, 150, "\n".join(p)))
