#!/usr/bin/env python3
"""Nail 2, shape 0, painted in colour 1."""
from nailkit import polish_picture
print(polish_picture(0, 1, 2))
