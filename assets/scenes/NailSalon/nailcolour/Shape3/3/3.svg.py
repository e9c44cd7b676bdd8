#!/usr/bin/env python3
"""Nail 3, shape 3, painted in colour 3."""
from nailkit import polish_picture
print(polish_picture(3, 3, 3))
