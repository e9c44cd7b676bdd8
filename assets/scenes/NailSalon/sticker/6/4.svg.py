#!/usr/bin/env python3
"""Sticker 6 sized for nail 4."""
from nailkit import sticker_picture
print(sticker_picture(6, 4))
