#!/usr/bin/env python3
"""A visitor's arms hanging by the sides, resting (the three visitors share their skin and arms)."""
import castkit
from svgkit import document
c = castkit.colours("visitor1")
print(document(130, 86, "\n".join([
    castkit.limb("M24 6 L14 72 M106 6 L116 72", c.skin, c.skin_dark, 14, rim_width=5),
    castkit.hand(14, 76, 9, c, 3),
    castkit.hand(116, 76, 9, c, 3),
])), end="")
