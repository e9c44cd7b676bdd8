#!/usr/bin/env python3
"""Nail 1, shape 5, painted in colour 5."""
from nailkit import polish_picture
print(polish_picture(5, 5, 1))
