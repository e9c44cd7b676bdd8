#!/usr/bin/env python3
"""The first girl: a red swimsuit with white trim."""
from svgkit import lying_body
print(lying_body("#FFD7B5", "#E53935", "#E53935"))
