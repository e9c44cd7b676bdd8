#!/usr/bin/env python3
"""Wardrobe 6 (second model): the grid's card of ring 2."""
from dressupkit import thumbnail

print(thumbnail(6, 2), end="")
