#!/usr/bin/env python3
"""Wardrobe 5 (second model): the grid's card of hair clip 4."""
from dressupkit import thumbnail

print(thumbnail(5, 4), end="")
