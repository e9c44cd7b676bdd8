#!/usr/bin/env python3
"""Wardrobe 8 (second model): the grid's card of bottom 6."""
from dressupkit import thumbnail

print(thumbnail(8, 6), end="")
