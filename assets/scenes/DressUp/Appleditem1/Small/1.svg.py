#!/usr/bin/env python3
"""Wardrobe 1 (first model): the grid's card of hair clip 1."""
from dressupkit import thumbnail

print(thumbnail(1, 1), end="")
