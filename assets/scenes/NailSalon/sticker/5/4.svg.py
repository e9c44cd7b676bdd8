#!/usr/bin/env python3
"""Sticker 5 sized for nail 4."""
from nailkit import sticker_picture
print(sticker_picture(5, 4))
