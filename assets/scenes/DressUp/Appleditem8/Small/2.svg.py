#!/usr/bin/env python3
"""Wardrobe 8 (second model): the grid's card of bottom 2."""
from dressupkit import thumbnail

print(thumbnail(8, 2), end="")
