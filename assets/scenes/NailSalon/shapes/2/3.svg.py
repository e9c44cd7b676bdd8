#!/usr/bin/env python3
"""Nail 3 with a false nail of shape 2."""
from nailkit import shape_picture
print(shape_picture(2, 3))
