#!/usr/bin/env python3
"""Nail 3, shape 4, painted in colour 4."""
from nailkit import polish_picture
print(polish_picture(4, 4, 3))
