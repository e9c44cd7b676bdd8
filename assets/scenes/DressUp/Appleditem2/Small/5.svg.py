#!/usr/bin/env python3
"""Wardrobe 2 (first model): the grid's card of ring 5."""
from dressupkit import thumbnail

print(thumbnail(2, 5), end="")
