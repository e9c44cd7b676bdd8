#!/usr/bin/env python3
"""Nail 2 with a false nail of shape 3."""
from nailkit import shape_picture
print(shape_picture(3, 2))
