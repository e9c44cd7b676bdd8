#!/usr/bin/env python3
"""Sticker 3 sized for nail 5."""
from nailkit import sticker_picture
print(sticker_picture(3, 5))
