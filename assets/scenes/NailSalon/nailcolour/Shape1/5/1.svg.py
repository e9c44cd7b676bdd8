#!/usr/bin/env python3
"""Nail 1, shape 1, painted in colour 5."""
from nailkit import polish_picture
print(polish_picture(1, 5, 1))
