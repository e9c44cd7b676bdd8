#!/usr/bin/env python3
"""Wardrobe 4 (first model): the grid's card of skirt 6."""
from dressupkit import thumbnail

print(thumbnail(4, 6), end="")
