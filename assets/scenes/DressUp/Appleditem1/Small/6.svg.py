#!/usr/bin/env python3
"""Wardrobe 1 (first model): the grid's card of hair clip 6."""
from dressupkit import thumbnail

print(thumbnail(1, 6), end="")
