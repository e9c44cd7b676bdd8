#!/usr/bin/env python3
"""Wardrobe 2 (first model): the grid's card of ring 6."""
from dressupkit import thumbnail

print(thumbnail(2, 6), end="")
