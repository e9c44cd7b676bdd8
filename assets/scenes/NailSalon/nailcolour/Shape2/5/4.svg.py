#!/usr/bin/env python3
"""Nail 4, shape 2, painted in colour 5."""
from nailkit import polish_picture
print(polish_picture(2, 5, 4))
