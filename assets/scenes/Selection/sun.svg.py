#!/usr/bin/env python3
"""A smiling sun with rays, 130 x 130; the board turns it slowly."""

from svgkit import smiling_sun

print(smiling_sun(130, blush=False))
