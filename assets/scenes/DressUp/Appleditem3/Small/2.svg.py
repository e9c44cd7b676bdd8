#!/usr/bin/env python3
"""Wardrobe 3 (first model): the grid's card of top 2."""
from dressupkit import thumbnail

print(thumbnail(3, 2), end="")
