#!/usr/bin/env python3
"""Nail 3, shape 1, painted in colour 2."""
from nailkit import polish_picture
print(polish_picture(1, 2, 3))
