#!/usr/bin/env python3
"""Nail 3, shape 0, painted in colour 3."""
from nailkit import polish_picture
print(polish_picture(0, 3, 3))
