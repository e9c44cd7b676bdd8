#!/usr/bin/env python3
"""The smiling sun over the pool; its rays repeat every 30 degrees, so a turn of 30 loops."""

from svgkit import smiling_sun

print(smiling_sun(150))
