#!/usr/bin/env python3
"""Sticker 2 sized for nail 1."""
from nailkit import sticker_picture
print(sticker_picture(2, 1))
