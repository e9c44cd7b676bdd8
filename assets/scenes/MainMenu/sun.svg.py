#!/usr/bin/env python3
"""A smiling sun with rays, 150 x 150; the menu turns it slowly."""

from svgkit import smiling_sun

print(smiling_sun(150))
