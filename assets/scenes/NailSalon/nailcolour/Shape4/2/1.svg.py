#!/usr/bin/env python3
"""Nail 1, shape 4, painted in colour 2."""
from nailkit import polish_picture
print(polish_picture(4, 2, 1))
