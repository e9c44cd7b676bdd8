#!/usr/bin/env python3
"""Nail 5, shape 3, painted in colour 2."""
from nailkit import polish_picture
print(polish_picture(3, 2, 5))
