#!/usr/bin/env python3
"""Nail 5, shape 1, painted in colour 1."""
from nailkit import polish_picture
print(polish_picture(1, 1, 5))
