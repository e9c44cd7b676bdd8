#!/usr/bin/env python3
"""Sticker 2 sized for nail 4."""
from nailkit import sticker_picture
print(sticker_picture(2, 4))
