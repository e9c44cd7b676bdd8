#!/usr/bin/env python3
"""Nail 2, shape 5, painted in colour 3."""
from nailkit import polish_picture
print(polish_picture(5, 3, 2))
