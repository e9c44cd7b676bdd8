#!/usr/bin/env python3
"""Wardrobe 6 (second model): the grid's card of ring 4."""
from dressupkit import thumbnail

print(thumbnail(6, 4), end="")
