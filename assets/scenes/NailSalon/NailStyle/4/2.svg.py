#!/usr/bin/env python3
"""Nail art 4 on nail 2."""
from nailkit import style_picture
print(style_picture(4, 2))
