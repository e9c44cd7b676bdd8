#!/usr/bin/env python3
"""Wardrobe button 8: a round badge showing what the wardrobe holds."""
from dressupkit import wardrobe_button

print(wardrobe_button(8), end="")
