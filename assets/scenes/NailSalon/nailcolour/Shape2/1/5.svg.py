#!/usr/bin/env python3
"""Nail 5, shape 2, painted in colour 1."""
from nailkit import polish_picture
print(polish_picture(2, 1, 5))
