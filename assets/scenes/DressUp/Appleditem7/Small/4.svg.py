#!/usr/bin/env python3
"""Wardrobe 7 (second model): the grid's card of top 4."""
from dressupkit import thumbnail

print(thumbnail(7, 4), end="")
