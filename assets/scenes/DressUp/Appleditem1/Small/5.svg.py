#!/usr/bin/env python3
"""Wardrobe 1 (first model): the grid's card of hair clip 5."""
from dressupkit import thumbnail

print(thumbnail(1, 5), end="")
