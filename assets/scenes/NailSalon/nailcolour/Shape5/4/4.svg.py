#!/usr/bin/env python3
"""Nail 4, shape 5, painted in colour 4."""
from nailkit import polish_picture
print(polish_picture(5, 4, 4))
