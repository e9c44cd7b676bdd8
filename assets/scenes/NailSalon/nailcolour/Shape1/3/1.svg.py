#!/usr/bin/env python3
"""Nail 1, shape 1, painted in colour 3."""
from nailkit import polish_picture
print(polish_picture(1, 3, 1))
