#!/usr/bin/env python3
"""Nail 2, shape 3, painted in colour 4."""
from nailkit import polish_picture
print(polish_picture(3, 4, 2))
