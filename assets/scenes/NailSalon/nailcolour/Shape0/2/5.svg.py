#!/usr/bin/env python3
"""Nail 5, shape 0, painted in colour 2."""
from nailkit import polish_picture
print(polish_picture(0, 2, 5))
