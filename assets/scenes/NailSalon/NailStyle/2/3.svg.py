#!/usr/bin/env python3
"""Nail art 2 on nail 3."""
from nailkit import style_picture
print(style_picture(2, 3))
