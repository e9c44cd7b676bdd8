#!/usr/bin/env python3
"""Wardrobe 8 (second model): the grid's card of bottom 5."""
from dressupkit import thumbnail

print(thumbnail(8, 5), end="")
