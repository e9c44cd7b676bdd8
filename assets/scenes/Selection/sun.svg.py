#!/usr/bin/env python3
"""A smiling sun with rays, 130 x 130; the board turns it slowly."""

import math

from svgkit import document

p = []
for i in range(12):
    a = math.radians(i * 30)
    x0, y0 = 65 + 40 * math.cos(a), 65 + 40 * math.sin(a)
    x1, y1 = 65 + 60 * math.cos(a), 65 + 60 * math.sin(a)
    p.append(f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#FFB300" stroke-width="9" stroke-linecap="round"/>')
p.append('<circle cx="65" cy="65" r="38" fill="#FFEB3B" stroke="#FFA000" stroke-width="4"/>')
p.append('<circle cx="52" cy="58" r="4.5" fill="#5D4037"/><circle cx="78" cy="58" r="4.5" fill="#5D4037"/>')
p.append('<path d="M50 74 Q65 88 80 74" stroke="#5D4037" stroke-width="4" fill="none" stroke-linecap="round"/>')
print(document(130, 130, "\n".join(p)))
