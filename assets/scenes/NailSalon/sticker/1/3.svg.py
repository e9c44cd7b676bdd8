#!/usr/bin/env python3
"""Sticker 1 sized for nail 3."""
from nailkit import sticker_picture
print(sticker_picture(1, 3))
