#!/usr/bin/env python3
"""Nail 1 with a false nail of shape 5."""
from nailkit import shape_picture
print(shape_picture(5, 1))
