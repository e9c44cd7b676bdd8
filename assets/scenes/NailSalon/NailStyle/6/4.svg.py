#!/usr/bin/env python3
"""Nail art 6 on nail 4."""
from nailkit import style_picture
print(style_picture(6, 4))
