#!/usr/bin/env python3
"""A visitor's arms up, lifting a dumbbell above the head."""
import castkit
from svgkit import document
c = castkit.colours("visitor1")
print(document(180, 170, "\n".join([
    castkit.limb("M62 164 L36 100 L46 40 M118 164 L144 100 L134 40", c.skin, c.skin_dark, 14, rim_width=5),
    '<rect x="24" y="28" width="132" height="12" rx="4" fill="#90A4AE" stroke="#37474F" stroke-width="3"/>',
    '<rect x="6" y="8" width="22" height="52" rx="6" fill="#546E7A" stroke="#263238" stroke-width="3"/>',
    '<rect x="152" y="8" width="22" height="52" rx="6" fill="#546E7A" stroke="#263238" stroke-width="3"/>',
    castkit.hand(46, 36, 9, c, 3),
    castkit.hand(134, 36, 9, c, 3),
])), end="")
