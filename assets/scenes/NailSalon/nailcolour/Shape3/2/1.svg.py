#!/usr/bin/env python3
"""Nail 1, shape 3, painted in colour 2."""
from nailkit import polish_picture
print(polish_picture(3, 2, 1))
