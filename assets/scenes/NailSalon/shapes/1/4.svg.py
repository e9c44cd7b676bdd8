#!/usr/bin/env python3
"""Nail 4 with a false nail of shape 1."""
from nailkit import shape_picture
print(shape_picture(1, 4))
