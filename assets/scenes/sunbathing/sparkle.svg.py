#!/usr/bin/env python3
"""A little white and gold sparkle: skin that shines with sun cream."""
from svgkit import document, star_points
print(document(48, 48, f'<polygon points="{star_points(24, 24, 23, 7, 4)}" fill="#FFF59D" stroke="#FBC02D" stroke-width="2"/>'))
