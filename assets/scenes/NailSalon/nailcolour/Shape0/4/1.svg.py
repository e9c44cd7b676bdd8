#!/usr/bin/env python3
"""Nail 1, shape 0, painted in colour 4."""
from nailkit import polish_picture
print(polish_picture(0, 4, 1))
