#!/usr/bin/env python3
"""Wardrobe 3 (first model): the grid's card of top 3."""
from dressupkit import thumbnail

print(thumbnail(3, 3), end="")
