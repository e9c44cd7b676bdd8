#!/usr/bin/env python3
"""Nail 4, shape 3, painted in colour 1."""
from nailkit import polish_picture
print(polish_picture(3, 1, 4))
