#!/usr/bin/env python3
"""Nail 1, shape 5, painted in colour 4."""
from nailkit import polish_picture
print(polish_picture(5, 4, 1))
