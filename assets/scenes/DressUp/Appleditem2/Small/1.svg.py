#!/usr/bin/env python3
"""Wardrobe 2 (first model): the grid's card of ring 1."""
from dressupkit import thumbnail

print(thumbnail(2, 1), end="")
