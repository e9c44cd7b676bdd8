#!/usr/bin/env python3
"""Wardrobe 4 (first model): the grid's card of skirt 4."""
from dressupkit import thumbnail

print(thumbnail(4, 4), end="")
